#include "editor/shapes/shape_panel.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/shapes/shape_edits.h"
#include "editor/widgets/fonts.h"
#include "editor/widgets/small_controls.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace Zuverida {
namespace {

using enum ShapeControl;

constexpr int kSpacing = 4, kGroupSpacing = 8;
/// So much more than that of the row's empty end that the end gets nothing.
constexpr int kFillingStretch = 1000;
constexpr ValuerRange kPivotRange{ValueKind::Integer, 0, 100};
constexpr ValuerRange kCellRange{ValueKind::Integer, 0, 36, 0.25};
constexpr ValuerRange kDepthRange{ValueKind::TwoDecimals, 1, 5000};

constexpr int IdOf(ShapeControl control)
{
    return static_cast<int>(control);
}

/// Null for a shape that has no choice between its area and its outline.
CEmiterTypeElipseLib* AsSolid(CEmiterTypeLib& shape)
{
    return dynamic_cast<CEmiterTypeElipseLib*>(&shape);
}

const char* GetDepthCaptionKey(const CEmiterTypeLib& shape)
{
    if (!shape.UsesDepth())
        return "Emitter param No";
    return shape.GetTypeCode() == ShapeKind::Line ? "Emitter param Line" : "Emitter param Rectangle";
}

}  // namespace

ShapePanel::ShapePanel(CParametrWnd& window, GraphOwner owner)
    : window(window), document(window.GetDocument()), controls(window.controls), owner(owner),
      shapeRow(window.AddControlRow({}))
{
    shapeRow.setSpacing(kGroupSpacing);
    AddShapeList();
    AddLineControls();
    AddOutlineControls();
    AddPictureControls();
    AddTextControls();
    AddModelControls();
    Add3dRow();
}

CEmiterLib& ShapePanel::GetEmiter() const
{
    return owner == GraphOwner::Particles ? document.GetSelectedParticles()->shapes
                                          : document.GetSelectedEmitter()->shapes;
}

template <typename Shape, typename Field>
ValueBinding ShapePanel::ShapeField(Shape CEmiterLib::*shape, Field field) const
{
    return BindField([ =, this ]() -> auto& { return GetEmiter().*shape.*field; });
}

void ShapePanel::AddShapeList()
{
    const CEmiterLib shapes;
    QStringList names;
    for (int kind = 0; kind < kShapeKindCount; ++kind)
        names << Text(shapes.GetShape(static_cast<ShapeKind>(kind)).GetTypeName());

    const ValueBinding current{
        [this] { return static_cast<int>(GetEmiter().GetCurrentKind()); },
        [this](double index) { ChooseShape(document, GetEmiter(), static_cast<ShapeKind>(TruncateToInt(index))); }};
    shapeRow.insertWidget(0, controls.AddComboBox(IdOf(ShapeList), names, current));
}

void ShapePanel::AddLineControls()
{
    CValuer* pivot = MakeValuer(Pivot, kPivotRange, ShapeField(&CEmiterLib::line, &CEmiterTypeLineLib::pivotPercent));
    AddGroup(IsCurrent(ShapeKind::Line)).addWidget(Labelled(Text("Pivot percent2"), pivot));
}

void ShapePanel::AddOutlineControls()
{
    // A rectangle's cells take the place of these two.
    QBoxLayout& senses = AddGroup([this] {
        const bool isRectangle = GetShape().GetTypeCode() == ShapeKind::Rectangle;
        return GetShape().IsAngular() && (!isRectangle || GetEmiter().rectangle.perimeter);
    });
    senses.addWidget(
        MakeCheckBox(Inward, "In",
                     {[this] { return GetShape().IsInward(); }, [this](double on) { GetShape().SetInward(on != 0); }}));
    senses.addWidget(MakeCheckBox(
        Outward, "Out",
        {[this] { return GetShape().IsOutward(); }, [this](double on) { GetShape().SetOutward(on != 0); }}));
    AddCellControls();

    const ValueBinding perimeter{[this] { return AsSolid(GetShape()) && AsSolid(GetShape())->perimeter; },
                                 [this](double on) { AsSolid(GetShape())->perimeter = on != 0; }};
    AddGroup([this] { return AsSolid(GetShape()); }).addWidget(MakeCheckBox(Perimeter, "Perimeter", perimeter));
}

void ShapePanel::AddCellControls()
{
    QBoxLayout& group = AddGroup(
        [this] { return GetShape().GetTypeCode() == ShapeKind::Rectangle && !GetEmiter().rectangle.perimeter; });
    const auto addCount = [&](const char* labelKey, ShapeControl id, int CEmiterTypeRectangleLib::*count) {
        QWidget* field =
            Labelled(Text(labelKey), MakeValuer(id, kCellRange, ShapeField(&CEmiterLib::rectangle, count)));
        group.addWidget(field);
        return field;
    };
    addCount("Cells", CellsX, &CEmiterTypeRectangleLib::cellsX);
    addCount("Cells_Splitter", CellsY, &CEmiterTypeRectangleLib::cellsY);
    controls.EnableWhen(addCount("Cells_Splitter", CellsZ, &CEmiterTypeRectangleLib::cellsZ),
                        [this] { return GetEmiter().rectangle.Is3d(); });
    group.addSpacing(2 * kGroupSpacing);
}

void ShapePanel::AddPictureControls()
{
    const auto image = [this]() -> auto&
    {
        return GetEmiter().image;
    };
    const auto hasPicture = [=] { return image().picture.HasData(); };
    QBoxLayout& group = AddGroup(IsCurrent(ShapeKind::Image));
    group.addWidget(
        MakeButton(LoadPicture, "open", "Load shape image", [=, this] { LoadShapePicture(document, image()); }));
    group.addWidget(MakeButton(
        SavePicture, "save", "Save shape image", [=] { SaveShapePicture(image()); }, hasPicture));
    group.addWidget(MakeButton(
        DeletePicture, "delete", "Delete shape image", [=, this] { DeleteShapePicture(document, image()); },
        hasPicture));
    group.addSpacing(kGroupSpacing);
    group.addWidget(
        MakeCheckBox(Probability, "ProbabilityE",
                     {[=] { return image().UsesProbability(); }, [=](double on) { image().SetProbability(on != 0); }}));
    group.addWidget(MakeCheckBox(
        Tint, "ColorE", {[=] { return image().UsesColours(); }, [=](double on) { image().SetTint(on != 0); }}));
}

void ShapePanel::AddTextControls()
{
    const auto text = [this]() -> auto&
    {
        return GetEmiter().text;
    };
    auto* mode = new QToolButton(&window);
    mode->setObjectName(QString::number(IdOf(TextMode)));
    QObject::connect(mode, &QToolButton::clicked, &window, [=, this] {
        // Looking at the other controls is no edit, and no part of one.
        document.CommitUndo();
        text().showsFontSettings = !text().showsFontSettings;
        controls.Refresh();
    });
    controls.OnRefresh(mode, [=] { mode->setText(Text(text().showsFontSettings ? "Text" : "Font")); });
    AddGroup(IsCurrent(ShapeKind::Text)).addWidget(mode);

    QBoxLayout& group = AddGroup([=, this] { return &GetShape() == &text() && !text().showsFontSettings; }, true);
    QLineEdit* field = MakeTextField();
    group.addWidget(field);
    QAbstractButton* lineBreak = MakeButton(LineBreak, "line_break", "Insert line break",
                                            [field] { field->insert(QChar(CEmiterTypeFontLib::kLineBreak)); });
    // The field would drop its selection if the click took the focus away.
    lineBreak->setFocusPolicy(Qt::ClickFocus);
    lineBreak->setFocusProxy(field);
    group.addWidget(lineBreak);
    group.addWidget(MakeButton(
        CopyToPicture, "text_to_picture", "Copy text to picture", [this] { CopyTextToImage(document, GetEmiter()); },
        [=] { return text().GetLevelMap() != nullptr; }));
    AddFontControls();
}

/// Each change of the text is one undo step, so that undo takes back one key at a time.
QLineEdit* ShapePanel::MakeTextField()
{
    auto* field = new QLineEdit(&window);
    field->setObjectName(QString::number(IdOf(TextField)));
    QObject::connect(field, &QLineEdit::textEdited, &window, [this](const QString& typed) {
        {
            const UndoScope step(document);
            GetEmiter().text.text = ToUtf8(typed);
            RenderText(GetEmiter().text);
        }
        controls.Refresh();
    });
    controls.OnRefresh(field, [this, field] {
        if (const QString stored = ToQt(GetEmiter().text.text); stored != field->text())
            field->setText(stored);
    });
    return field;
}

void ShapePanel::AddFontControls()
{
    const auto text = [this]() -> auto&
    {
        return GetEmiter().text;
    };
    const auto render = [=] { RenderText(text()); };
    QBoxLayout& group = AddGroup([=, this] { return &GetShape() == &text() && text().showsFontSettings; }, true);

    const Fonts& fonts = Fonts::GetInstance();
    const ValueBinding face{
        [=, &fonts] { return fonts.Find(ToQt(text().fontFace)); },
        [=, &fonts](double index) { text().fontFace = ToUtf8(fonts.GetName(TruncateToInt(index))); }};
    QComboBox* faces = controls.AddComboBox(IdOf(FontFace), fonts.GetNames(), face.Then(render));
    faces->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    controls.OnRefresh(faces, [=] { faces->setPlaceholderText(ToQt(text().fontFace)); });
    group.addWidget(faces, 1);

    static constexpr auto& kSizes = CEmiterTypeFontLib::kOfferedSizes;
    QStringList sizes;
    for (const int size : kSizes)
        sizes << QString::number(size);
    // The end of the list, for a size that it does not offer, selects nothing.
    const ValueBinding size{[=] { return std::ranges::find(kSizes, text().fontSize) - kSizes.begin(); },
                            [=](double index) { text().fontSize = kSizes[TruncateToInt(index)]; }};
    group.addWidget(controls.AddComboBox(IdOf(FontSize), sizes, size.Then(render)));

    const auto addStyle = [&](ShapeControl id, const char* icon, const char* tipKey, bool CEmiterTypeFontLib::*style) {
        QAbstractButton* button = MakeButton(id, icon, tipKey, [=, this] {
            const UndoScope step(document);
            text().*style = !(text().*style);
            render();
        });
        button->setCheckable(true);
        controls.OnRefresh(button, [=] { button->setChecked(text().*style); });
        group.addWidget(button);
    };
    addStyle(Bold, "bold", "Bold letters", &CEmiterTypeFontLib::bold);
    addStyle(Italic, "italic", "Italic letters", &CEmiterTypeFontLib::italic);
}

void ShapePanel::AddModelControls()
{
    const auto model = [this]() -> auto&
    {
        return GetEmiter().model;
    };
    QBoxLayout& group = AddGroup(IsCurrent(ShapeKind::Model));
    group.addWidget(
        MakeButton(LoadModel, "open", "Load shape model", [=, this] { LoadShapeModel(document, model()); }));
    group.addWidget(MakeButton(
        SaveModel, "save", "Save shape model",
        [=] { SaveEmitterShapeFile(model().modelFile, FolderSlot::SaveShapeModel); },
        [=] { return model().modelFile.HasData(); }));
    group.addWidget(MakeButton(
        DeleteModel, "delete", "Delete shape model", [=, this] { DeleteShapeModel(document, model()); },
        [=] { return model().GetTriangles() != nullptr; }));
}

void ShapePanel::Add3dRow()
{
    const auto rebuild = [this] { document.UpdateViews(); };
    // The running effect first goes back to where its items have it, and then into the other scene.
    const auto fromStoredPlacement = [this](ValueBinding binding) {
        return ValueBinding{binding.get, [this, set = binding.set](double on) {
                                document.RequestStoredPlacement();
                                set(on);
                            }};
    };
    const ValueBinding is3d{[this] { return GetShape().Is3d(); }, [this](double on) { GetShape().Set3d(on != 0); }};
    QWidget* emitter = MakeCheckBox(Emitter3d, "3D", fromStoredPlacement(is3d).Then(rebuild));
    controls.EnableWhen(emitter, [this] { return GetShape().CanBe3d(); });
    QBoxLayout& row = window.AddControlRow({emitter, MakeDepthField()});

    if (owner == GraphOwner::Emitter) {
        QWidget* scene = MakeCheckBox(
            Scene3d, "3D2D", fromStoredPlacement(controls.EmitterField(&EmitterSettings::forced3d)).Then(rebuild));
        controls.EnableWhen(scene, [this] { return !document.GetSelectedEmitter()->Is3d(false); });
        row.insertWidget(0, scene);
    }
}

QWidget* ShapePanel::MakeDepthField()
{
    const ValueBinding depth{[this] { return GetShape().UsesDepth() ? GetShape().depth : 0; },
                             [this](double value) { GetShape().depth = static_cast<float>(value); }};
    QWidget* field = Labelled({}, MakeValuer(Depth, kDepthRange, depth));
    controls.OnRefresh(field, [this, field, label = field->findChild<QLabel*>()] {
        label->setText(Text(GetDepthCaptionKey(GetShape())));
        field->setEnabled(GetShape().UsesDepth());
    });
    return field;
}

QBoxLayout& ShapePanel::AddGroup(Condition isShown, bool fillsRow)
{
    auto* group = new QWidget(&window);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins({});
    layout->setSpacing(kSpacing);
    group->hide();
    controls.ShowWhen(group, std::move(isShown));
    shapeRow.insertWidget(shapeRow.count() - 1, group, fillsRow ? kFillingStretch : 0);
    return *layout;
}

ShapePanel::Condition ShapePanel::IsCurrent(ShapeKind kind) const
{
    return [this, kind] { return GetEmiter().GetCurrentKind() == kind; };
}

QWidget* ShapePanel::MakeCheckBox(ShapeControl id, const char* textKey, ValueBinding binding)
{
    return controls.AddCheckBox(IdOf(id), Text(textKey), std::move(binding));
}

CValuer* ShapePanel::MakeValuer(ShapeControl id, const ValuerRange& range, ValueBinding binding)
{
    return controls.AddValuer(IdOf(id), range, std::move(binding));
}

QAbstractButton* ShapePanel::MakeButton(ShapeControl id, const char* icon, const char* tipKey,
                                        std::function<void()> action, Condition isEnabled)
{
    auto* button = new CRolOver(IdOf(id), icon, Text(tipKey), &window);
    QObject::connect(button, &QAbstractButton::clicked, &window, [this, action = std::move(action)] {
        action();
        controls.Refresh();
    });
    if (isEnabled)
        controls.EnableWhen(button, std::move(isEnabled));
    return button;
}

}  // namespace Zuverida
