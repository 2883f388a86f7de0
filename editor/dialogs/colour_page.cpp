#include "editor/dialogs/colour_page.h"

#include "editor/base/language.h"
#include "editor/curves/kinds/gradient_windows.h"
#include "editor/dialogs/page_rows.h"
#include "editor/widgets/colour_picker.h"
#include "engine/base/colour.h"
#include "engine/model/emitter/particle_type.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace Zuverida {
namespace {

constexpr int kFullCircle = 360;
constexpr std::uint32_t kColourBits = 0xFFFFFF;
constexpr double kChannelStep = 0.5;
constexpr ValuerRange kPositionRange{ValueKind::TwoDecimals, kMinTimeGap, 100, 0.2};
constexpr ValuerRange kRepeatRange{ValueKind::TwoDecimals, 0.1, 100, 0.01};
/// Room for three digits, so that nothing moves while a colour changes.
constexpr int kChannelWidth = 48;
constexpr int kColumnGap = 4;

/// Where a group's grey begins, below its top, and how far its valuers stand inside the grey.
constexpr int kGroupTop = 6;
constexpr int kGroupPadding = 3;
constexpr QColor kGroupColour{224, 224, 224};

/// The grey field behind a group of valuers, which draw over it.
class GroupPanel : public QWidget {
public:
    explicit GroupPanel(int id)
    {
        setObjectName(QString::number(id));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kGroupPadding, kGroupTop + kGroupPadding, kGroupPadding, kGroupPadding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect().adjusted(0, kGroupTop, 0, 0), kGroupColour);
    }
};

/// One component of a colour word.
struct Channel {
    int id;
    const char* textKey;
    int max;
    int (*get)(std::uint32_t);
    void (*set)(std::uint32_t&, std::uint32_t);
};

/// The hue of a new curve's key lies beyond the circle.
int GetHueOnCircle(std::uint32_t hsv)
{
    return GetHsvHue(hsv) % kFullCircle;
}

constexpr Channel kRgbChannels[] = {{1007, "Color R", 255, GetColorRed, SetColorRed},
                                    {1009, "Color G", 255, GetColorGreen, SetColorGreen},
                                    {1013, "Color B", 255, GetColorBlue, SetColorBlue}};
constexpr Channel kHsvChannels[] = {{1012, "Color H", kFullCircle - 1, GetHueOnCircle, SetHsvHue},
                                    {1016, "Color S", 255, GetHsvSaturation, SetHsvSaturation},
                                    {1018, "Color V", 255, GetHsvValue, SetHsvValue}};

QWidget* MakeChannelValuers(int id, CControlValuer& controls, std::span<const Channel> channels,
                            const std::function<std::uint32_t()>& getColour,
                            const std::function<void(std::uint32_t)>& setColour)
{
    auto* column = new GroupPanel(id);
    column->setMinimumWidth(kChannelWidth);
    QLayout* layout = column->layout();
    for (const Channel& channel : channels) {
        const auto get = [=] { return channel.get(getColour()); };
        const auto set = [=](double value) {
            std::uint32_t colour = getColour();
            channel.set(colour, TruncateToInt(value));
            setColour(colour);
        };
        const ValuerRange range{ValueKind::Integer, 0, static_cast<double>(channel.max), kChannelStep};
        CValuer* valuer = controls.AddValuer(channel.id, range, {get, set});
        QWidget* row = Labelled(Text(channel.textKey), valuer);
        // Room for the typing field before the next column.
        const int labelWidth = row->layout()->itemAt(0)->widget()->sizeHint().width();
        row->setMinimumWidth(labelWidth + row->layout()->spacing() + CValuer::GetTypingReach() + kColumnGap);
        layout->addWidget(row);
    }
    return column;
}

}  // namespace

CDialogColor::CDialogColor(CParticlesDoc& document, Commands& commands)
    : PropertyPage(document), band(new CColorWnd(document, commands))
{
    band->setObjectName("1");
    band->setToolTip(Text("Color band tip"));
    connect(band, &CParametrWnd::CurveEdited, this, [this] {
        if (band->GetParam())
            controls.Refresh();
    });
    LayOutRows(this, {{band}, {MakeKeyEditor()}, {MakeOptions()}});
    // Most of the page takes no focus when it is clicked, and would leave it where it was.
    qApp->installEventFilter(this);
}

void CDialogColor::Refresh()
{
    band->Refresh();
    controls.Refresh();
}

bool CDialogColor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched->isWidgetType() && (watched == this || isAncestorOf(static_cast<QWidget*>(watched))))
        TakeFocusFromGraphs();
    // The press goes on to what it was meant for, which may take the focus in turn.
    return PropertyPage::eventFilter(watched, event);
}

void CDialogColor::TakeFocusFromGraphs()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget == band)
            return;
        if (qobject_cast<CParametrWnd*>(widget)) {
            band->setFocus(Qt::MouseFocusReason);
            return;
        }
    }
}

// ---- The controls

QWidget* CDialogColor::MakeKeyEditor()
{
    auto* editor = new QWidget;
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins({});
    layout->addWidget(MakePalette(), 1);
    QWidget* intensity = AddPicker(1004, new CIntensiveWnd);
    // Narrower than it is made to be, the bar would not show at all in a narrow pane.
    intensity->setMinimumWidth(intensity->sizeHint().width());
    layout->addWidget(intensity);
    layout->addWidget(MakeRgbValuers());
    layout->addWidget(MakeHsvValuers());

    auto* key = new QVBoxLayout;
    layout->addLayout(key);
    key->addWidget(AddView(1011, new CInfoColorWnd), 1);
    key->addWidget(MakePositionValuer());

    controls.EnableWhen(editor, [this] { return GetSelectedKey() != nullptr; });
    return editor;
}

QWidget* CDialogColor::MakePalette()
{
    QWidget* field = AddPicker(1003, new CPaletteWnd);
    auto* hint = new QLabel(Text("Color no key"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setForegroundRole(QPalette::BrightText);
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    (new QVBoxLayout(field))->addWidget(hint);
    controls.ShowWhen(hint, [this] { return !GetSelectedKey(); });
    return field;
}

QWidget* CDialogColor::MakeRgbValuers()
{
    return MakeChannelValuers(1372, controls, kRgbChannels, std::bind_front(&CDialogColor::GetKeyRgb, this),
                              std::bind_front(&CDialogColor::SetKeyRgb, this));
}

QWidget* CDialogColor::MakeHsvValuers()
{
    return MakeChannelValuers(1373, controls, kHsvChannels, std::bind_front(&CDialogColor::GetKeyColor, this),
                              std::bind_front(&CDialogColor::SetKeyColor, this));
}

QWidget* CDialogColor::MakePositionValuer()
{
    // Without a key it rests at the middle of the life.
    const auto get = [this] { return GetSelectedKey() ? GetSelectedKey()->position.x : 50; };
    const auto set = [this](double time) {
        if (const std::optional<int> stop = band->GetSelectedStop())
            PlacePoint(*band->GetParam(), {0, *stop}, {static_cast<float>(time), 0});
        band->Refresh();
    };
    QWidget* position = Labelled(Text("Color position"), controls.AddValuer(1316, kPositionRange, {get, set}));
    position->setMinimumWidth(position->sizeHint().width() + fontMetrics().horizontalAdvance("00"));
    controls.EnableWhen(position, [this] { return band->GetSelectedStop().has_value(); });
    return position;
}

QWidget* CDialogColor::MakeOptions()
{
    const auto restart = [this] { document.RestartAnimation(); };
    const auto isRandom = [this] { return document.GetSelectedParticles()->randomColour; };

    QWidget* random = controls.AddCheckBox(1043, Text("Random color"),
                                           controls.TypeField(&ParticleSettings::randomColour).Then(restart));
    QWidget* constant = controls.AddCheckBox(1230, Text("Const color"),
                                             controls.TypeField(&ParticleSettings::constColour).Then(restart));
    QWidget* repeat =
        Labelled(Text("Color repeater2"),
                 controls.AddValuer(1039, kRepeatRange, controls.TypeField(&ParticleSettings::colourRepeat)));
    QWidget* randomStart = controls.AddCheckBox(1149, Text("Random start position"),
                                                controls.TypeField(&ParticleSettings::randomColourStart));
    controls.EnableWhen(constant, isRandom);
    controls.EnableWhen(repeat, std::not_fn(isRandom));
    controls.EnableWhen(randomStart, std::not_fn(isRandom));
    return MakePanel({{random, constant}, {randomStart, repeat}});
}

QWidget* CDialogColor::AddView(int id, ColourView* view)
{
    view->setObjectName(QString::number(id));
    controls.OnRefresh(view, [this, view] { view->SetColor(GetKeyColor()); });
    return view;
}

QWidget* CDialogColor::AddPicker(int id, ColourPicker* picker)
{
    connect(picker, &ColourPicker::ColorPicked, this, [this](std::uint32_t hsv) {
        if (!GetSelectedKey())
            return;
        document.BeginUndo();
        SetKeyColor(hsv);
        controls.Refresh();
    });
    return AddView(id, picker);
}

// ---- The selected key

CPset* CDialogColor::GetSelectedKey() const
{
    const std::optional<int> stop = band->GetSelectedStop();
    return stop ? band->GetParam()->GetPoint(0, *stop) : nullptr;
}

std::uint32_t CDialogColor::GetKeyColor() const
{
    const CPset* key = GetSelectedKey();
    const std::uint32_t stored = key ? std::bit_cast<std::uint32_t>(key->position.y) : 0;
    return MakeHsv(GetHueOnCircle(stored), GetHsvSaturation(stored), GetHsvValue(stored));
}

void CDialogColor::SetKeyColor(std::uint32_t hsv)
{
    CPset* key = GetSelectedKey();
    if (!key || hsv == GetKeyColor())
        return;
    key->position.y = std::bit_cast<float>(hsv);
    key->typedColour = 0;
    band->GetParam()->UpdateSegments();
    band->Refresh();
}

std::uint32_t CDialogColor::GetKeyRgb() const
{
    const CPset* key = GetSelectedKey();
    const bool typed = key && (key->typedColour & ~kColourBits) == CPset::kTypedColourMark &&
                       RgbToHsv(key->typedColour & kColourBits) == std::bit_cast<std::uint32_t>(key->position.y);
    return typed ? key->typedColour & kColourBits : HsvToRgb(GetKeyColor());
}

void CDialogColor::SetKeyRgb(std::uint32_t rgb)
{
    SetKeyColor(RgbToHsv(rgb));
    // Several colours make the same HSV word, so the key may change by these bytes alone.
    if (CPset* key = GetSelectedKey())
        key->typedColour = CPset::kTypedColourMark | (rgb & kColourBits);
}

}  // namespace Zuverida
