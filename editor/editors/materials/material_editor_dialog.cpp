#include "editor/editors/materials/material_editor_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/editors/materials/material_preview.h"
#include "editor/editors/materials/material_run.h"
#include "editor/editors/materials/material_track_window.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/widgets/small_controls.h"
#include "engine/base/text.h"
#include "engine/graphics/materials/material_link.h"
#include "engine/graphics/materials/material_manager.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <qdrawutil.h>

#include <cmath>
#include <limits>
#include <utility>

namespace Zuverida {
namespace {

/// A number box that shows its value with one decimal and a percent sign, as the preview's sizes read, while its steps
/// and stored value stay finer. A typed number outside the range is brought inside it when it is entered.
template <class Box>
class PercentBox : public Box {
public:
    using Box::Box;

protected:
    static QString Show(double value) { return ToQt(FormatValue(value, ValueKind::Percent)); }

    double Read(const QString& text) const
    {
        return ReadValue(ToUtf8(text), ValueKind::Percent).value_or(std::numeric_limits<double>::quiet_NaN());
    }

    QValidator::State validate(QString& text, int&) const override
    {
        if (text.trimmed().isEmpty() || text.trimmed() == "-")
            return QValidator::Intermediate;
        const double value = Read(text);
        if (std::isnan(value))
            return QValidator::Invalid;
        return value >= this->minimum() && value <= this->maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }

    void fixup(QString& text) const override
    {
        if (const double value = Read(text); !std::isnan(value))
            text = Show(std::clamp(value, double(this->minimum()), double(this->maximum())));
    }
};

class PercentDoubleBox : public PercentBox<QDoubleSpinBox> {
public:
    using PercentBox::PercentBox;

protected:
    QString textFromValue(double value) const override { return Show(value); }
    double valueFromText(const QString& text) const override { return Read(text); }
};

class PercentIntegerBox : public PercentBox<QSpinBox> {
public:
    using PercentBox::PercentBox;

protected:
    QString textFromValue(int value) const override { return Show(value); }
    int valueFromText(const QString& text) const override { return static_cast<int>(Read(text)); }
};

QToolButton* MakeToolButton(QWidget* parent, const char* objectName, const char* icon, const char* tipKey)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(GetIcon(icon));
    button->setToolTip(Text(tipKey));
    button->setAutoRaise(true);
    return button;
}

/// The band between the preview and the layers: raised, in the colour of a button, so that it shows where to drag.
class RaisedHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), false, 1, &palette().brush(QPalette::Button));
        // A grip in the middle.
        const QPoint middle = rect().center();
        for (int dot = -3; dot <= 3; ++dot)
            painter.fillRect(middle.x() + dot * 4 - 1, middle.y() - 1, 2, 2, palette().color(QPalette::Dark));
    }
};

class BandSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override { return new RaisedHandle(orientation(), this); }
};

constexpr int kBandHeight = 6;

}  // namespace

CDialogMaterialEditor::CDialogMaterialEditor(MaterialEditorRun& editorRun, QWidget* parent)
    : QDialog(parent), run(editorRun), scenePreview(std::make_unique<ScenePreview>(editorRun.GetDocument())),
      preview(new CTVMaterial(*scenePreview, this)), trackWindow(new CTrackMaterialWnd(editorRun.GetDocument(), this)),
      materialList(new QComboBox(this)),
      createButton(MakeToolButton(this, "CreateMaterial", "new", "ToolTip Create Material")),
      deleteButton(MakeToolButton(this, "DeleteMaterial", "delete", "ToolTip Delete Material")),
      duplicateButton(MakeToolButton(this, "DuplicateMaterial", "duplicate", "ToolTip Duplicate Material")),
      renameButton(MakeToolButton(this, "RenameMaterial", "rename", "ToolTip Rename Material")),
      deleteUnusedButton(
          MakeToolButton(this, "DeleteUnusedMaterials", "delete_unused", "ToolTip Delete Unused Materials")),
      addTextureButton(MakeToolButton(this, "AddTexture", "layer_add", "ToolTip Add Texture")),
      deleteTextureButton(MakeToolButton(this, "DeleteTexture", "layer_delete", "ToolTip Delete Texture")),
      shaderButton(MakeToolButton(this, "Shader", "shader", "ToolTip Shader")),
      optimiseCheck(new QCheckBox(Text("Optimize Textures"), this)),
      percentCheck(new QCheckBox(Text("UV Percent"), this)),
      playButton(MakeToolButton(this, "Play", "play", "ToolTip Play")), widthBox(new PercentDoubleBox(this)),
      heightBox(new PercentDoubleBox(this)), shadowBox(new PercentIntegerBox(this))
{
    setWindowTitle(Text("Material Editor"));
    setObjectName("MaterialEditor");
    setSizeGripEnabled(true);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(std::min(1500, screen.width() - 40), std::min(900, screen.height() - 60));

    // The preview's frame: its zoom, the particle's size and the shadow around it, beside the scroll bar.
    auto* frame = new CSceneToolbar(*preview, CSceneToolbar::Tools::None, this);
    frame->SetZoomAccess({[this] { return preview->GetCurrentLayer() >= 0; }, [this] { return preview->GetZoom(); },
                          [this](double zoom) { preview->SetZoom(zoom); }});
    connect(trackWindow, &CTrackWnd::TimeChanged, frame, &CSceneToolbar::Follow);
    const auto addValue = [&](const char* labelKey, QAbstractSpinBox* box, const char* name) {
        auto* label = new QLabel(Text(labelKey), this);
        label->setBuddy(box);
        box->setObjectName(name);
        frame->AddTool(*label);
        frame->AddTool(*box);
    };
    for (QDoubleSpinBox* box : {widthBox, heightBox}) {
        box->setRange(4, 1024);
        box->setSingleStep(0.25);
        box->setDecimals(2);
    }
    shadowBox->setRange(0, 100);
    // Ctrl+Z in a value box undoes the material's last edit, not the box's typing.
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{widthBox, heightBox, shadowBox})
        box->installEventFilter(this);
    addValue("Particle width", widthBox, "ParticleWidth");
    addValue("Particle height", heightBox, "ParticleHeight");
    addValue("Material shadow", shadowBox, "Shadow");
    playButton->setCheckable(true);
    frame->AddTool(*playButton);

    // The header of the layers: the material list with its buttons, the two switches, the layer buttons.
    materialList->setObjectName("MaterialList");
    materialList->setToolTip(Text("ToolTip Material List"));
    materialList->setMinimumContentsLength(16);
    materialList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    materialList->installEventFilter(this);
    SetListTextColour(*materialList);
    optimiseCheck->setObjectName("OptimizeTextures");
    percentCheck->setObjectName("UVPercent");
    auto* header = new QHBoxLayout;
    header->addWidget(materialList);
    for (QToolButton* button : {createButton, deleteButton, duplicateButton, renameButton, deleteUnusedButton})
        header->addWidget(button);
    header->addSpacing(12);
    header->addWidget(optimiseCheck);
    header->addWidget(percentCheck);
    header->addSpacing(12);
    header->addWidget(addTextureButton);
    header->addWidget(deleteTextureButton);
    header->addWidget(shaderButton);
    header->addStretch();

    auto* layers = new QWidget(this);
    auto* layersLayout = new QVBoxLayout(layers);
    layersLayout->setContentsMargins(0, 0, 0, 0);
    layersLayout->addLayout(header);
    // Where the window is narrower than the layers' columns (a small screen, a large scale), the track window
    // scrolls sideways as a whole, so that every column and its own scroll bars stay in reach.
    auto* layersScroll = new QScrollArea(layers);
    layersScroll->setObjectName("LayersScroll");
    layersScroll->setFrameShape(QFrame::NoFrame);
    layersScroll->setWidgetResizable(true);
    layersScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layersScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layersScroll->setWidget(trackWindow);
    layersLayout->addWidget(layersScroll, 1);
    trackWindow->setMinimumHeight(30);
    layersScroll->setMinimumHeight(30);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(frame, 1);

    splitter = new BandSplitter(Qt::Vertical, this);
    splitter->setObjectName("Splitter");
    splitter->setHandleWidth(kBandHeight);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(top);
    splitter->addWidget(layers);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({height() - 260, 200});

    QDialogButtonBox* buttons = MakeOkCancel(*this);
    buttons->setCenterButtons(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons);

    preview->getMaterial = [this] { return GetSelectedMaterial(); };
    preview->getEditedType = [this] { return GetType(); };
    preview->getTime = [this] { return trackWindow->GetTimeline().GetTime(); };
    preview->SetTrackWindow(trackWindow, trackWindow->LinkToScene());
    // The layers' frames in the preview, which the mouse moves, scales and turns.
    preview->EnableLayerForms(run.GetDocument());
    preview->onLayersEdited = [this] {
        trackWindow->update();
        UpdateControls();
    };

    connect(materialList, &QComboBox::activated, this,
            [this](int index) { SelectEntry(materialList->itemData(index).toInt()); });
    connect(createButton, &QToolButton::clicked, this, &CDialogMaterialEditor::CreateMaterial);
    connect(deleteButton, &QToolButton::clicked, this, &CDialogMaterialEditor::DeleteMaterial);
    connect(duplicateButton, &QToolButton::clicked, this, &CDialogMaterialEditor::DuplicateMaterial);
    connect(renameButton, &QToolButton::clicked, this, &CDialogMaterialEditor::RenameMaterial);
    connect(deleteUnusedButton, &QToolButton::clicked, this, &CDialogMaterialEditor::DeleteUnusedMaterials);
    connect(addTextureButton, &QToolButton::clicked, this, &CDialogMaterialEditor::AddTexture);
    connect(deleteTextureButton, &QToolButton::clicked, this, &CDialogMaterialEditor::DeleteTextures);
    connect(shaderButton, &QToolButton::clicked, this, &CDialogMaterialEditor::ChooseShader);
    connect(optimiseCheck, &QCheckBox::clicked, this, [this](bool checked) {
        CMaterial* material = GetSelectedMaterial();
        if (!material || filling) {
            Changed();
            return;
        }
        {
            const UndoScope scope(run.GetDocument());
            // The box shows optimising; the material keeps the opposite, that pictures always take their full size.
            material->optimiseTextures = !checked;
            // The type's pictures take their places by the new rule at once, and the page behind shows it.
            if (CParticlesLib* type = GetType())
                type->ResolveMaterial();
        }
        run.GetDocument().UpdateViews();
    });
    connect(percentCheck, &QCheckBox::clicked, this, [this](bool checked) {
        if (CMaterial* material = GetSelectedMaterial(); material && !filling) {
            const UndoScope scope(run.GetDocument());
            material->uvInPercent = checked;
            material->RefreshLayers();
            // The layers' places read in the units that the material now keeps.
            trackWindow->ShowMaterial(material);
        }
        Changed();
    });
    const auto bindValue = [this](auto* box, auto setter) {
        using Box = std::remove_pointer_t<decltype(box)>;
        // A typed number is one edit when it is entered, not one for each key; a step of the arrows is one too.
        box->setKeyboardTracking(false);
        connect(box, &Box::valueChanged, this, [this, setter](auto value) {
            if (CMaterial* material = GetSelectedMaterial(); material && !filling) {
                const UndoScope scope(run.GetDocument());
                setter(*material, value);
            }
            preview->update();
        });
    };
    bindValue(widthBox, [](CMaterial& material, double value) { material.particleWidth = static_cast<float>(value); });
    bindValue(heightBox,
              [](CMaterial& material, double value) { material.particleHeight = static_cast<float>(value); });
    bindValue(shadowBox, [](CMaterial& material, int value) { material.shadow = value; });

    trackWindow->onDropFiles = [this](CTrackMaterial* layer, const QStringList& files) { DropFiles(layer, files); };
    trackWindow->onChangeTexture = [this] { ChangeTextures(); };
    trackWindow->onChanged = [this] { Changed(); };
    connect(trackWindow, &CTrackWnd::TimeChanged, preview, qOverload<>(&QWidget::update));

    // Undo replaces the model: the views follow what it is then.
    connect(&run.GetDocument(), &CParticlesDoc::ViewsOutdated, this, [this] { Rebind(); });

    // Play runs the preview: the emitter plays, and the layers with it at its time. Stopped, the layers stand at the
    // time that the track window is given.
    playButton->setChecked(scenePreview->IsPlaying());
    connect(playButton, &QToolButton::toggled, this, [this](bool on) { scenePreview->SetPlaying(on); });
    connect(scenePreview.get(), &ScenePreview::Changed, this,
            [this] { playButton->setChecked(scenePreview->IsPlaying()); });

    // Where the user left the window last time. On a screen now too small for the window as it was, it fills the
    // screen, with the split as at first.
    const Settings settings;
    const QRect normal = settings.value("MaterialEditor/Normal").toRect();
    const QScreen* shownOn = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = shownOn ? shownOn->availableGeometry().size() : QSize();
    if (normal.isValid() && room.isValid() && (room.width() < normal.width() || room.height() < normal.height())) {
        setWindowState(Qt::WindowMaximized);
    } else {
        restoreGeometry(settings.value("MaterialEditor/Geometry").toByteArray());
        splitter->restoreState(settings.value("MaterialEditor/Splitter").toByteArray());
    }

    if (CParticlesLib* type = GetType(); type && type->materialLink.HasOwnMaterial())
        ownBackup = std::make_unique<CMaterial>(*type->materialLink.Resolve());
    Rebind();
}

CDialogMaterialEditor::~CDialogMaterialEditor()
{
    // The preview plays the scene preview, which goes before the children.
    delete preview;
}

CParticlesLib* CDialogMaterialEditor::GetType() const
{
    return run.GetEditedType();
}

CMaterialManager& CDialogMaterialEditor::GetMaterials() const
{
    return run.GetDocument().File().Resources().library->materials;
}

bool CDialogMaterialEditor::IsModelMode() const
{
    return run.IsModelMaterialMode();
}

CMaterial* CDialogMaterialEditor::GetSelectedMaterial() const
{
    return run.GetEditedMaterial();
}

void CDialogMaterialEditor::Rebind()
{
    preview->ClearTextureCache();
    FillList();
    trackWindow->ShowMaterial(GetSelectedMaterial());
    UpdateControls();
    preview->update();
}

void CDialogMaterialEditor::UpdateControls()
{
    const CMaterial* material = GetSelectedMaterial();
    const bool shared = IsSharedSelected();
    const int layerCount = material ? material->GetLayerCount() : 0;
    bool anySelected = false;
    if (material)
        for (const CTrackMaterial* layer : material->composition.GetLayers())
            anySelected |= layer->selected;
    const bool layersEditable = material && (IsModelMode() || shared);

    materialList->setEnabled(!IsModelMode() && GetType());
    createButton->setEnabled(!IsModelMode() && GetType());
    const int index = GetSelectedEntry();
    deleteButton->setEnabled(shared && index < std::ssize(useCounts) && useCounts[static_cast<std::size_t>(index)] < 2);
    duplicateButton->setEnabled(shared);
    renameButton->setEnabled(shared);
    deleteUnusedButton->setEnabled(!IsModelMode() && GetType() &&
                                   GetMaterials().HasUnused([this](const CMaterial& m) { return IsUsed(m); }));
    addTextureButton->setEnabled(layersEditable && layerCount < CTrackMaterialWnd::kMaxLayers);
    deleteTextureButton->setEnabled(layersEditable && layerCount > 1 && anySelected);
    // A disabled layer button says what it waits for.
    const auto why = [&](bool addition) -> QString {
        if (!material)
            return {};
        if (!layersEditable)
            return Text("Layers need shared material");
        if (addition)
            return layerCount < CTrackMaterialWnd::kMaxLayers ? QString() : Text("Layers at most");
        if (layerCount <= 1)
            return Text("Layers keep one");
        return anySelected ? QString() : Text("Layers select first");
    };
    for (const auto& [button, tipKey, addition] : {std::tuple{addTextureButton, "ToolTip Add Texture", true},
                                                   std::tuple{deleteTextureButton, "ToolTip Delete Texture", false}}) {
        const QString reason = why(addition);
        button->setToolTip(reason.isEmpty() ? Text(tipKey) : Text(tipKey) + "\n" + reason);
    }
    shaderButton->setEnabled(material);

    filling = true;
    optimiseCheck->setEnabled(material);
    percentCheck->setEnabled(material);
    optimiseCheck->setChecked(material && !material->optimiseTextures);
    percentCheck->setChecked(material && material->uvInPercent);
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{widthBox, heightBox, shadowBox})
        box->setEnabled(material);
    if (material) {
        widthBox->setValue(material->particleWidth);
        heightBox->setValue(material->particleHeight);
        shadowBox->setValue(material->shadow);
    }
    filling = false;
}

void CDialogMaterialEditor::Changed()
{
    UpdateControls();
    preview->update();
}

}  // namespace Zuverida

namespace Zuverida {

namespace {

bool RunEditor(MaterialEditorRun& run, QWidget* parent)
{
    bool kept = false;
    {
        CDialogMaterialEditor dialog(run, parent);
        kept = dialog.exec() == QDialog::Accepted;
    }
    run.Finish(kept);
    run.GetDocument().UpdateViews();
    return kept;
}

}  // namespace

bool RunMaterialEditor(CParticlesDoc& document, CParticlesLib& type, QWidget* parent)
{
    MaterialEditorRun run(document, type);
    return RunEditor(run, parent);
}

bool RunMaterialEditor(CParticlesDoc& document, CGraphicsModel& item, QWidget* parent)
{
    MaterialEditorRun run(document, item);
    return RunEditor(run, parent);
}

}  // namespace Zuverida
