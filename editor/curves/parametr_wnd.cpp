#include "editor/curves/parametr_wnd.h"

#include "editor/curves/painting/glyphs.h"
#include "editor/curves/painting/pens.h"
#include "editor/curves/painting/strip_painter.h"
#include "editor/properties/curve_icons.h"

#include <QBoxLayout>

namespace Zuverida {
namespace {

constexpr QMargins kGraphMargins(36, 22, 28, 25);
constexpr int kRowHeight = 24;
/// A maximised graph is the window's height less 70.
constexpr int kMaximisedExtraBottom = 70 - 22 - 25;
constexpr int kRowIndent = 16;
constexpr int kRowSpacing = 12;
constexpr int kBorderRoom = 4;
constexpr QSize kPictureSize(78, 48);
/// A narrower or lower strip shows its header only.
constexpr int kSmallestStrip = 5;
constexpr QRgb kBorderColour = 0xA0A0A0, kFocusColour = 0xFF6600;

}  // namespace

CParametrWnd::CParametrWnd(const GraphContext& context, const std::vector<int>& parameters, QWidget* parent)
    : GraphWindow(parent), controls(*this, &context.document), host(context.host),
      graph(context.document, context.owner, parameters), valuers(*this, graph, [this] { AfterEdit(); }),
      controlRows(new QWidget(this))
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);

    controlRows->setFont(GetFont(GraphFont::Caption));
    controlRows->setCursor(Qt::ArrowCursor);
    controlRows->setLayout(new QVBoxLayout);
    controlRows->layout()->setContentsMargins({});
    controlRows->layout()->setSpacing(0);
    controls.onEdited = [this] { update(); };

    BindEditCommands(context.commands);
    connect(qApp, &QApplication::focusChanged, this, &CParametrWnd::FollowFocus, Qt::QueuedConnection);
    connect(&context.document, &CParticlesDoc::ModelReplaced, this, [this] {
        graph.HandOverViews();
        DropModel();
    });
    if (!host) {
        connect(&context.document, &CParticlesDoc::ViewsOutdated, this, [this] {
            DropModel();
            Refresh();
        });
    }
}

QBoxLayout& CParametrWnd::AddControlRow(std::initializer_list<QWidget*> row)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(kRowSpacing);
    layout->addStrut(kRowHeight);
    static_cast<QBoxLayout*>(controlRows->layout())->addLayout(layout);
    for (QWidget* control : row)
        layout->addWidget(control);
    layout->addStretch(1);
    return *layout;
}

QRect CParametrWnd::GetButtonRect(GraphCommand command, int entry) const
{
    const auto found = std::ranges::find_if(
        buttons, [&](const GraphButton& button) { return button.command == command && button.entry == entry; });
    return found == buttons.end() ? QRect() : found->rect;
}

// ---- Following the document

void CParametrWnd::Refresh()
{
    const int oldBaseHeight = GetBaseHeight();
    const bool newViews = graph.FollowDocument();
    const bool newState = std::exchange(refreshedState, GetSizeState()) != GetSizeState();
    if (host && GetBaseHeight() != oldBaseHeight)
        host->UpdateLayout();
    LayOut();
    if (newViews || newState) {
        graph.BringCurvesIntoView();
        valuers.LayOut();
    }
    if (GetParam())
        controls.Refresh();
}

void CParametrWnd::DropModel()
{
    gestures.Abandon();
    valuers.CancelGestures();
    graph.DropViews();
    timeMarker.reset();
    heldArrows.clear();
}

bool CParametrWnd::RevealCurve(const CParamLib& curve)
{
    for (int entry = 0; entry < graph.GetCurveCount(); ++entry) {
        if (graph.GetParam(entry) == &curve) {
            graph.SetCurrentCurve(entry);
            if (host)
                host->UpdateLayout();
            LayOut();
            graph.BringCurvesIntoView();
            valuers.LayOut();
            return true;
        }
    }
    return false;
}

void CParametrWnd::AfterEdit()
{
    LayOut();
    Q_EMIT CurveEdited();
}

void CParametrWnd::FollowFocus()
{
    const QWidget* focus = window()->focusWidget();
    const bool hasFocus = focus && (focus == this || isAncestorOf(focus));
    if (std::exchange(active, hasFocus) == hasFocus)
        return;
    if (!active) {
        if (!std::exchange(heldArrows, {}).empty())
            gestures.EndNudge();
        timeMarker.reset();
        graph.BringCurvesIntoView();
    }
    LayOut();
}

// ---- Layout

int CParametrWnd::GetBaseHeight() const
{
    const int strips =
        graph.GetRowCount() * (GraphMapping::kBaseHeight + CurveGraph::kGapStacked) - CurveGraph::kGapStacked;
    return kGraphMargins.top() + strips + kGraphMargins.bottom() + controlRows->layout()->count() * kRowHeight;
}

QSize CParametrWnd::minimumSizeHint() const
{
    constexpr int kLeastGraphWidth = 200;
    const int rowsWidth = controlRows->layout()->minimumSize().width();
    return {std::max(kRowIndent + rowsWidth + kBorderRoom, kLeastGraphWidth), GetBaseHeight()};
}

QRect CParametrWnd::GetGraphRect() const
{
    // A maximised window keeps a wider margin below its graph.
    const int below = controlRows->layout()->count() * kRowHeight +
                      (GetSizeState() == SizeState::Maximised ? kMaximisedExtraBottom : 0);
    QRect area = rect().marginsRemoved(kGraphMargins).adjusted(0, 0, 0, -below);
    area.setHeight(std::max(area.height(), GraphMapping::kBaseHeight));
    return area;
}

QRect CParametrWnd::GetPictureRect(int entry) const
{
    const QRect strip = graph.GetStripRect(entry);
    return {strip.topLeft() + QPoint(12, std::min(14, (strip.height() - kPictureSize.height()) / 2)), kPictureSize};
}

void CParametrWnd::LayOut()
{
    graph.SetSizeState(GetSizeState());
    graph.SetGraphRect(GetGraphRect());
    buttons = IsFixedHeight() ? std::vector<GraphButton>() : LayOutButtons(graph, width());
    const CRandomParam* random = graphCommands.GetRandomSettings();
    randomFlagged = random && !random->automatic;
    valuers.LayOut();

    const int rowsHeight = controlRows->layout()->count() * kRowHeight;
    controlRows->setGeometry(kRowIndent, height() - rowsHeight - kBorderRoom, width() - kRowIndent - kBorderRoom,
                             rowsHeight);
    controlRows->setVisible(rowsHeight > 0 && GetSizeState() != SizeState::Collapsed);
    update();
}

void CParametrWnd::resizeEvent(QResizeEvent*)
{
    if (host)
        LayOut();
    else
        Refresh();
}

// ---- Painting

void CParametrWnd::SetTimeMarker(std::optional<float> time)
{
    const QRect before = GetMarkerRect();
    timeMarker = time ? std::optional(ClampFinite(*time, 0.0f, 100.0f)) : std::nullopt;
    if (const QRect after = GetMarkerRect(); after != before)
        update(QRegion(before) + after);
}

QRect CParametrWnd::GetMarkerRect() const
{
    if (!timeMarker || !GetParam() || IsFixedHeight() || GetSizeState() == SizeState::Collapsed)
        return {};
    const GraphMapping mapping = graph.GetMapping();
    const QRect& strip = mapping.GetStripRect();
    return {mapping.ValueToScreen({*timeMarker, 0}).x() - 1, strip.y(), 3, strip.height()};
}

void CParametrWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (GetParam())
        PaintWindow(painter);
    if (const std::optional<QRect> band = gestures.GetRubberBand()) {
        const QList<QPointF> outline{band->topLeft(), band->topRight(), band->bottomRight(), band->bottomLeft(),
                                     band->topLeft()};
        DrawPolyline(painter, outline, QPen(Qt::red, 1, Qt::DotLine));
    }
}

void CParametrWnd::PaintWindow(QPainter& painter) const
{
    for (const GraphButton& button : buttons) {
        if (button.command == GraphCommand::Collapse && IsAlwaysExpanded())
            DrawGreyedGlyph(painter, button.command, button.rect);
        else if (button.command != GraphCommand::GoToPartner || !IsAlwaysExpanded())
            DrawButton(painter, graph, button, randomFlagged);
    }
    if (GetSizeState() != SizeState::Collapsed) {
        for (const int entry : graph.GetVisibleCurves())
            Draw(painter, entry);
    } else if (!GetParam()->IsEnabled()) {
        painter.fillRect(2, height() / 2, width() - 4, 1, Qt::red);
    }
    FrameRect(painter, rect(), kBorderColour);
    if (active && GetSizeState() != SizeState::Maximised)
        FrameRect(painter, rect().adjusted(1, 1, -1, -1), kFocusColour);
}

void CParametrWnd::Draw(QPainter& painter, int entry) const
{
    const QRect area = graph.GetStripRect(entry);
    if (area.width() < kSmallestStrip || area.height() < kSmallestStrip)
        return;
    painter.setClipRect(area);
    DrawBackgroundPicture(painter, entry);
    painter.setClipping(false);

    const StripPainter strip(painter, graph, entry, gestures.GetHoverPoint(entry));
    strip.DrawOffMark();
    strip.DrawGrid();
    if (timeMarker && entry == graph.GetCurrentCurve())
        strip.DrawTimeMarker(*timeMarker);
    strip.DrawCurves();
    if (isVeiled && isVeiled(*graph.GetParam(entry)))
        strip.DrawVeil();
}

void CParametrWnd::DrawBackgroundPicture(QPainter& painter, int entry) const
{
    const CParamLib& curve = *graph.GetParam(entry);
    if (curve.GetDescriptor().picture == 0)
        return;
    painter.setOpacity(0.12);
    GetCurveIcon(curve).paint(&painter, GetPictureRect(entry), Qt::AlignLeft);
    painter.setOpacity(1);
}

}  // namespace Zuverida

#include "moc_parametr_wnd.cpp"
