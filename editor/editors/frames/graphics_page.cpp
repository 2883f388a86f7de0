#include "editor/editors/frames/graphics_page.h"

#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/content/graphics_content.h"
#include "editor/content/video.h"
#include "editor/dialogs/colour_sets/colour_sets_dialog.h"
#include "editor/dialogs/page_rows.h"
#include "editor/editors/frames/picture_dialogs.h"
#include "editor/editors/materials/material_editor_dialog.h"
#include "editor/editors/storage/storage_dialog.h"
#include "editor/widgets/colour_picker.h"
#include "editor/widgets/fonts.h"
#include "editor/widgets/small_controls.h"
#include "engine/base/colour.h"
#include "engine/graphics/meshes/color_set.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/model_reference.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <functional>
#include <optional>

namespace Zuverida {
namespace {

constexpr ValuerRange kSpeedRange{ValueKind::OneDecimal, 0, 99.9, 0.1};
constexpr double kMaxSeconds = 10800;
constexpr ValuerRange kFontSizeRange{ValueKind::Integer, 2, 300, 0.25};

QWidget* Row(std::initializer_list<QWidget*> controls)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->setSpacing(8);
    for (QWidget* control : controls)
        layout->addWidget(control);
    layout->addStretch();
    return row;
}

QToolButton* MakeToolButton(int id, const char* icon, const char* tipKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::number(id));
    button->setIcon(GetIcon(icon));
    button->setToolTip(Text(tipKey));
    button->setAutoRaise(true);
    return button;
}

/// The bottom border of a page, which the mouse drags up and down.
class PageBorder : public QWidget {
public:
    PageBorder(std::function<int()> startHeight, std::function<void(int, int)> drag)
        : startHeight(std::move(startHeight)), drag(std::move(drag))
    {
        setObjectName("page border");
        setFixedHeight(6);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() / 2, width(), height() / 2);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        pressedAt = event->globalPosition().y();
        heightAtPress = startHeight();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (pressedAt && (event->buttons() & Qt::LeftButton))
            drag(heightAtPress, static_cast<int>(event->globalPosition().y() - *pressedAt));
    }
    void mouseReleaseEvent(QMouseEvent*) override { pressedAt.reset(); }

private:
    std::function<int()> startHeight;
    std::function<void(int, int)> drag;
    std::optional<double> pressedAt;
    int heightAtPress = 0;
};

}  // namespace

template <typename Field>
ValueBinding CDialogGraphics::BindItem(Field CGraphics::*field)
{
    return BindField([ this, field ]() -> auto& { return GetItem()->*field; });
}

template <typename Field>
ValueBinding CDialogGraphics::BindText(Field CGraphicsText::*field)
{
    return BindField([ this, field ]() -> auto& { return GetTextFields().*field; });
}

CDialogGraphics::CDialogGraphics(CParticlesDoc& document)
    : PropertyPage(document), preview(new BitmapView(this)), noText(std::make_shared<CGraphicsText>())
{
    setAcceptDrops(true);
    preview->setObjectName("1604");
    preview->setFixedSize(kPreviewSize);
    preview->setToolTip(Text("Graphics preview tip"));
    controls.onEdited = [this] {
        sceneDirty = true;
        UpdatePreview();
    };
    timer.setInterval(kTickMs);
    connect(&timer, &QTimer::timeout, this, &CDialogGraphics::OnTick);

    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins({});
    topLayout->addWidget(preview, 0, Qt::AlignTop);
    auto* beside = new QVBoxLayout;
    beside->addWidget(MakeFrameRow());
    beside->addWidget(MakeLookRow());
    beside->addStretch();
    topLayout->addLayout(beside, 1);

    auto* border = new PageBorder([this] { return preview->height() + kLowerBlockHeight; },
                                  [this](int start, int distance) { DragPageBorder(start, distance); });
    QVBoxLayout& rows = LayOutRows(this, {{top}, {MakeTimingRow()}, {MakeTextRow()}, {MakeFlagsRow()}});
    rows.addWidget(border);
    rows.addStretch();
}

bool CDialogGraphics::Accepts(const CParticlesDoc& document)
{
    const CItem2* item = document.GetSelectedObject();
    return item && item->IsGraphics() && !document.GetSelectedParticles();
}

CGraphics* CDialogGraphics::GetItem() const
{
    return static_cast<CGraphics*>(document.GetSelectedObject());
}

CGraphicsFrames* CDialogGraphics::GetFrameItem() const
{
    CGraphics* item = GetItem();
    return item && item->UsesFrameList() ? static_cast<CGraphicsFrames*>(item) : nullptr;
}

CGraphicsText* CDialogGraphics::GetTextItem() const
{
    CGraphics* item = GetItem();
    return item && item->IsText() ? static_cast<CGraphicsText*>(item) : nullptr;
}

CGraphicsText& CDialogGraphics::GetTextFields() const
{
    return GetTextItem() ? *GetTextItem() : *noText;
}

// ---- The controls

void CDialogGraphics::EnableWithContent(QWidget* control)
{
    controls.EnableWhen(control, [this] { return GetItem()->HasFrames(); });
}

QWidget* CDialogGraphics::MakeFrameRow()
{
    const auto hasFrameList = [this] { return GetFrameItem() != nullptr; };

    auto* open = new CRolOver(1118, "open", Text("Graphics open tip"), this);
    connect(open, &CRolOver::clicked, this, &CDialogGraphics::OnOpen);
    controls.ShowWhen(open, [this] { return GetItem()->AcceptsFiles(); });

    auto* save = new CRolOver(1119, "save", Text("Graphics save tip"), this);
    connect(save, &CRolOver::clicked, this, &CDialogGraphics::OnSave);
    controls.ShowWhen(save, hasFrameList);
    controls.EnableWhen(save, [this] { return GetItem()->HasFrames(); });

    auto* previous = new CRolOver(1120, "frame_previous", Text("Previous frame tip"), this);
    auto* next = new CRolOver(1121, "frame_next", Text("Next frame tip"), this);
    connect(previous, &CRolOver::clicked, this, [this] { StepFrame(-1); });
    connect(next, &CRolOver::clicked, this, [this] { StepFrame(1); });
    auto* counter = new QLabel(this);
    counter->setObjectName("1311");
    controls.OnRefresh(counter, [this, counter] {
        const CGraphicsFrames* item = GetFrameItem();
        const int count = item ? item->GetFrameCount() : 0;
        counter->setText(QString("%1/%2").arg(count > 0 ? item->GetCurrentFrame() + 1 : 0).arg(count));
    });
    auto* label = new QLabel(Text("List frame"), this);
    label->setObjectName("1129");
    QWidget* browser = Row({label, previous, counter, next});
    controls.ShowWhen(browser, hasFrameList);
    // Like every control but Open, grey without content; of one frame, stepping stays where it is.
    for (QWidget* control : std::initializer_list<QWidget*>{label, previous, counter, next})
        EnableWithContent(control);

    auto* material = new QPushButton(Text("Material"), this);
    material->setObjectName("1362");
    material->setToolTip(Text("Model material tip"));
    connect(material, &QPushButton::clicked, this, &CDialogGraphics::OnMaterial);
    controls.ShowWhen(material, [this] { return GetItem()->IsModel(); });
    controls.EnableWhen(material, [this] { return GetItem()->HasFrames(); });
    auto* vertexColours = new QPushButton(Text("VertexesColor"), this);
    vertexColours->setObjectName("1596");
    connect(vertexColours, &QPushButton::clicked, this, &CDialogGraphics::OnVertexColours);
    controls.ShowWhen(vertexColours, [this] { return GetItem()->IsModel(); });
    controls.EnableWhen(vertexColours, [this] { return GetItem()->GetFrameCount() > 0; });
    QWidget* modelButtons = Row({material, vertexColours});

    auto* textPicture = new QPushButton(Text("Graphics text picture"), this);
    textPicture->setObjectName("1122");
    connect(textPicture, &QPushButton::clicked, this, &CDialogGraphics::OnTextPicture);
    auto* solidPicture = new QPushButton(Text("Graphics solid picture"), this);
    solidPicture->setObjectName("1124");
    connect(solidPicture, &QPushButton::clicked, this, &CDialogGraphics::OnSolidPicture);
    QWidget* made = Row({textPicture, solidPicture});
    controls.ShowWhen(made, [this] { return GetItem()->IsImage(); });

    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins({});
    layout->addWidget(Row({open, save, browser}));
    // Below the frames, so that a narrow pane shows it whole.
    layout->addWidget(modelButtons, 0, Qt::AlignLeft);
    layout->addWidget(made);
    return rows;
}

QWidget* CDialogGraphics::MakeLookRow()
{
    const auto pictureBased = [this] { return GetItem()->IsPictureBased(); };
    QWidget* flipX = controls.AddCheckBox(1043, Text("Flip X"), BindItem(&CGraphics::flipX));
    QWidget* flipY = controls.AddCheckBox(1130, Text("Flip Y"), BindItem(&CGraphics::flipY));
    QWidget* speed =
        Labelled(Text("Speed frame"), controls.AddValuer(1132, kSpeedRange, BindItem(&CGraphics::frameRate)));
    for (QWidget* control : {flipX, flipY}) {
        controls.ShowWhen(control, pictureBased);
        EnableWithContent(control);
    }
    controls.ShowWhen(speed, [this] { return !GetItem()->IsText(); });
    controls.EnableWhen(speed, [this] { return GetItem()->HasFrames(); });

    swatch = new CInfoColorWnd(this);
    swatch->setObjectName("1011");
    swatch->setToolTip(Text("Graphics tint tip"));
    swatch->SetOnClick([this] { OnColour(); });
    controls.OnRefresh(swatch, [this] { swatch->SetColor(RgbToHsv(GetItem()->tintColour & 0xFFFFFF)); });
    auto* tint = new QPushButton(Text("Graphics tint"), this);
    tint->setObjectName("1010");
    connect(tint, &QPushButton::clicked, this, &CDialogGraphics::OnColour);
    EnableWithContent(tint);
    EnableWithContent(swatch);

    auto* look = new QWidget;
    auto* layout = new QVBoxLayout(look);
    layout->setContentsMargins({});
    layout->addWidget(Row({flipX, flipY}));
    layout->addWidget(Row({speed}));
    layout->addWidget(Row({tint, swatch}));
    return look;
}

QWidget* CDialogGraphics::MakeTimingRow()
{
    const auto getFps = [this] { return GetItem() ? GetItem()->timeline.properties.framesPerSecond : 30; };
    const auto fitTimeline = [this] { GetItem()->playLength = GetItem()->startTime + GetItem()->duration; };

    // Both times are stored at the precision of a float.
    const auto asFloat = [](double seconds) { return static_cast<double>(static_cast<float>(seconds)); };
    const ValueBinding start{[this] { return GetItem()->startTime; },
                             [this, asFloat](double seconds) { GetItem()->startTime = asFloat(seconds); }};
    const ValueBinding duration{
        [this] { return GetItem()->duration != 0 ? GetItem()->duration : GetItem()->GetDuration(); },
        [this, asFloat](double seconds) { GetItem()->duration = asFloat(seconds); }};
    CValuer* startValuer = controls.AddValuer(1598, {ValueKind::TimeFrames, 0, kMaxSeconds, 1},
                                              start.Then([this] { controls.Refresh(); }));
    CValuer* durationValuer = controls.AddValuer(1012, {ValueKind::TimeFrames, 0, kMaxSeconds, 1}, duration);
    startValuer->getFps = getFps;
    durationValuer->getFps = getFps;
    // Never shorter than one frame.
    controls.OnRefresh(durationValuer, [=] {
        const ValuerRange& range = durationValuer->GetRange();
        const double frame = 1.0 / std::max(1, getFps());
        if (range.min != frame)
            durationValuer->SetRange({range.kind, frame, range.max, range.step});
    });

    auto* reset = new QPushButton(Text("Reset Graphics"), this);
    reset->setObjectName("1605");
    connect(reset, &QPushButton::clicked, this,
            [this] { controls.Edit([this] { GetItem()->duration = GetItem()->GetDuration(); }); });
    auto* toTimeline = new QPushButton(Text("Timeline Graphics"), this);
    toTimeline->setObjectName("1606");
    toTimeline->setToolTip(Text("Timeline Graphics tip"));
    connect(toTimeline, &QPushButton::clicked, this, [=, this] { controls.Edit(fitTimeline); });

    QWidget* startField = Labelled(Text("Beginning Graphics"), startValuer);
    QWidget* durationField = Labelled(Text("Duration Graphics"), durationValuer);
    for (QWidget* control :
         {startField, durationField, static_cast<QWidget*>(reset), static_cast<QWidget*>(toTimeline)})
        EnableWithContent(control);
    return MakePanel({{Row({startField, durationField})}, {Row({reset, toTimeline})}});
}

QWidget* CDialogGraphics::MakeTextRow()
{
    const auto isText = [this] { return GetTextItem() != nullptr; };
    const auto hasText = [this] { return GetTextItem() && GetTextItem()->HasFrames(); };

    auto* label = new QLabel(Text("Text Graphics"), this);
    label->setObjectName("1310");
    textBox = new QLineEdit(this);
    textBox->setObjectName("1308");
    textBox->setMinimumWidth(120);
    textBox->installEventFilter(this);
    connect(textBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (GetTextItem())
            controls.Edit([&] { SetText(ToUtf8(text)); });
        ForgetTypingHistory();
    });
    controls.OnRefresh(textBox, [this] {
        const QString text = GetTextItem() ? ToQt(GetTextItem()->text) : QString();
        if (textBox->text() != text)
            textBox->setText(text);
    });

    QToolButton* lineBreak = MakeToolButton(12, "line_break", "Graphics line break tip", this);
    connect(lineBreak, &QToolButton::clicked, this, &CDialogGraphics::InsertLineBreak);
    controls.EnableWhen(lineBreak, hasText);

    const ValueBinding font{[this] { return Fonts::GetInstance().Find(ToQt(GetTextFields().fontName)); },
                            [this](double index) {
                                const QString name = Fonts::GetInstance().GetName(TruncateToInt(index));
                                if (!name.isEmpty())
                                    GetTextFields().fontName = ToUtf8(name);
                            }};
    const auto renderLetters = [this] {
        if (CGraphicsText* item = GetTextItem())
            RenderTextPicture(*item);
    };
    QComboBox* fonts = controls.AddComboBox(1306, Fonts::GetInstance().GetNames(), font.Then(renderLetters));
    fonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fonts->setMinimumContentsLength(10);
    CValuer* size = controls.AddValuer(1306, kFontSizeRange, BindText(&CGraphicsText::fontSize).Then(renderLetters));

    QWidget* styles = Row({});
    for (const auto& [id, icon, tip, field] :
         {std::tuple{10, "bold", "Graphics bold tip", &CGraphicsText::bold},
          std::tuple{11, "italic", "Graphics italic tip", &CGraphicsText::italic}}) {
        QToolButton* toggle = MakeToolButton(id, icon, tip, this);
        toggle->setCheckable(true);
        connect(toggle, &QToolButton::clicked, this, [this, field, renderLetters] {
            controls.Edit([&] {
                GetTextItem()->*field = !(GetTextItem()->*field);
                renderLetters();
            });
        });
        controls.OnRefresh(toggle,
                           [this, toggle, field] { toggle->setChecked(GetTextItem() && GetTextItem()->*field); });
        static_cast<QBoxLayout*>(styles->layout())->insertWidget(id - 10, toggle);
        controls.EnableWhen(toggle, hasText);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{fonts, size})
        controls.EnableWhen(control, hasText);

    QWidget* typing = Row({label, textBox, lineBreak});
    static_cast<QHBoxLayout*>(typing->layout())->setStretchFactor(textBox, 1);
    QWidget* rows = MakePanel({{typing}, {Row({fonts, size, styles})}});
    controls.ShowWhen(rows, isText);
    return rows;
}

QWidget* CDialogGraphics::MakeFlagsRow()
{
    QWidget* is3d = controls.AddCheckBox(1377, Text("Graphics 3d"),
                                         BindItem(&CGraphics::flag3d).Then([this] { document.UpdateViews(); }));
    QWidget* useInApi = controls.AddCheckBox(1230, Text("Use in API"), BindItem(&CGraphics::useInApi));
    QWidget* shown = controls.AddCheckBox(1426, Text("Shown Graphics"), BindItem(&CGraphics::showWithEmitters));
    QWidget* behind = controls.AddCheckBox(1609, Text("Separate Layer Graphics"), BindItem(&CGraphics::showBackward));
    controls.ShowWhen(is3d, [this] { return GetItem()->IsPictureBased(); });
    controls.ShowWhen(useInApi, [this] { return GetItem()->HasStoredFrames(); });
    EnableWithContent(is3d);
    EnableWithContent(useInApi);
    const auto startsAtOnce = [this] { return GetItem()->startTime == 0; };
    controls.EnableWhen(shown, [=, this] { return GetItem()->HasFrames() && startsAtOnce(); });
    controls.EnableWhen(behind,
                        [=, this] { return GetItem()->flag3d && GetItem()->showWithEmitters && startsAtOnce(); });
    return MakePanel({{is3d, useInApi}, {shown}, {behind}});
}

// ---- Showing the item

void CDialogGraphics::Refresh()
{
    if (!GetItem())
        return;
    PropertyPage::Refresh();
    ApplyPageHeight();
    UpdatePreview();
    if (!timer.isActive())
        timer.start();
}

void CDialogGraphics::ApplyPageHeight()
{
    CGraphics* item = GetItem();
    // An item shown for the first time keeps the smallest height from then on, as a dragged one does.
    if (item && item->panelHeight == 0)
        item->panelHeight = kMinimumPageHeight;
    const int height = item ? std::max(item->panelHeight, kMinimumPageHeight) : kMinimumPageHeight;
    if (preview->height() != height - kLowerBlockHeight)
        preview->setFixedHeight(height - kLowerBlockHeight);
}

void CDialogGraphics::DragPageBorder(int startHeight, int distance)
{
    CGraphics* item = GetItem();
    const int height = std::max(startHeight + distance, kMinimumPageHeight);
    if (!item || height == preview->height() + kLowerBlockHeight)
        return;
    item->panelHeight = height;
    ApplyPageHeight();
    UpdatePreview();
}

void CDialogGraphics::ForgetTypingHistory()
{
    // Setting the text empties the box's own history; the cursor stays where the typing left it.
    const int cursor = textBox->cursorPosition();
    const QSignalBlocker quiet(textBox);
    textBox->setText(textBox->text());
    textBox->setCursorPosition(cursor);
}

void CDialogGraphics::UpdatePreview()
{
    CGraphics* item = GetItem();
    if (!item)
        return;
    const int frame = GetFrameItem() ? GetFrameItem()->GetCurrentFrame() : 0;
    // In the screen's pixels, so that it is sharp at any scale.
    const Preview shown = RenderBitmap(document, *item, frame, preview->size() * preview->devicePixelRatioF());
    if (shown.image.isNull()) {
        preview->Clear();
        return;
    }
    QImage image = shown.image.mirrored(item->IsPictureBased() && item->flipX, item->IsPictureBased() && item->flipY);
    preview->SetBitmap(image);
}

void CDialogGraphics::OnTick()
{
    // The scene binds the item's content when it is made, so it is made anew, and plays from the start.
    if (std::exchange(sceneDirty, false)) {
        document.UpdateViews();
        document.PlayAnimation();
    }
}

void CDialogGraphics::hideEvent(QHideEvent* event)
{
    timer.stop();
    OnTick();
    PropertyPage::hideEvent(event);
}

}  // namespace Zuverida
