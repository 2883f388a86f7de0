// The painting of the time header: the overview bar and its work area, the ruler, the zoom slider, the marker of the
// time, and the frame and rate at its start.

#include "editor/timeline/track_window.h"

#include "editor/base/language.h"
#include "editor/grid/grid_valuer.h"
#include "editor/timeline/track_colours.h"

#include <QPainter>

#include <cmath>
#include <cstdint>

namespace Zuverida {
namespace {

/// The ruler's steps, from one frame to half an hour.
struct RulerStep {
    int count;
    bool inSeconds;
    char unit;
    /// 1 seconds and frames, 2 minutes and seconds, 3 hours and minutes.
    int labelKind;
};

constexpr RulerStep kRulerSteps[] = {
    {1, false, 'f', 1},  {5, false, 'f', 1},  {1, true, 's', 2},   {2, true, 's', 2},
    {5, true, 's', 2},   {15, true, 's', 2},  {30, true, 's', 2},  {60, true, 'm', 3},
    {120, true, 'm', 3}, {300, true, 'm', 3}, {900, true, 'm', 3}, {1800, true, 'm', 3},
};

/// The two components of a time that a ruler label of the step's kind shows: seconds and frames, minutes and seconds,
/// or hours and minutes. The higher one counts the whole time, so that no label repeats an earlier one. The time is
/// counted in whole frames, so that a tick at a full second reads as that second, however the frame time rounds.
std::pair<int, int> GetLabelParts(std::int64_t frame, int fps, const RulerStep& step)
{
    const std::int64_t seconds = frame / fps;
    if (step.labelKind == 2)
        return {static_cast<int>(seconds / 60), static_cast<int>(seconds % 60)};
    if (step.labelKind == 3)
        return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60)};
    return {static_cast<int>(seconds), static_cast<int>(frame % fps)};
}

/// The frame at a time of the view's ends, a time that all but reaches a frame counting as that frame.
std::int64_t FrameAt(double t, int fps)
{
    return static_cast<std::int64_t>(std::floor(t * fps + kFrameTolerance));
}

/// With `whole`, the higher component, ":" and the lower one padded to two digits; else the lower one alone.
QString FormatRulerLabel(std::pair<int, int> parts, const RulerStep& step, bool whole)
{
    const QString low = QString("%1").arg(parts.second, 2, 10, QChar('0')) + QChar(step.unit);
    return whole ? QString::number(parts.first) + ":" + low : low;
}

}  // namespace

void CTrackWnd::PaintTimeHeader(QPainter& painter, const TimeGeometry& g)
{
    if (g.overview.IsEmpty())
        return;
    FillRect(painter, g.overview, kOverviewFill);
    FillRect(painter, {g.overview.left - 10, g.overview.bottom, g.overview.left, GetClientRect().top}, kOverviewWork);
    FillRect(painter, {g.overview.right, g.overview.bottom, g.overview.right + 9, GetClientRect().top}, kOverviewWork);
    FillRect(painter, g.overviewWork, kOverviewWork);
    // Shoulders beside the ends of the bar: its lower half, and above it rows that grow shorter towards the bar.
    const QColor shoulder(128, 128, 128);
    const int halfTop = g.overview.bottom - g.overview.Height() / 2;
    FillRect(painter, {g.overview.left - 10, halfTop, g.overview.left, g.overview.bottom}, shoulder);
    FillRect(painter, {g.overview.right, halfTop, g.overview.right + 9, g.overview.bottom}, shoulder);
    painter.setPen(QPen(shoulder, 0));
    for (int y = halfTop - 1, inset = 1; y >= g.overview.top; --y, ++inset) {
        if (g.overview.left - 10 + inset <= g.overview.left - 1)
            DrawPixelLine(painter, g.overview.left - 10 + inset, y, g.overview.left - 1, y);
        if (g.overview.right + 8 - inset >= g.overview.right)
            DrawPixelLine(painter, g.overview.right, y, g.overview.right + 8 - inset, y);
    }
    DrawPixelLine(painter, g.overview.left, g.overview.top, g.overview.right - 1, g.overview.top);
    DrawPixelLine(painter, g.overview.left, g.overview.bottom - 1, g.overview.right - 1, g.overview.bottom - 1);

    // The visible span, with its two edges.
    DrawCutCornerBox(painter,
                     {g.overviewLeftEdge.left, g.overview.top, g.overviewLeftEdge.right + 5, g.overview.bottom},
                     kEdgeFill, Qt::black);
    DrawCutCornerBox(painter,
                     {g.overviewRightEdge.left - 5, g.overview.top, g.overviewRightEdge.right, g.overview.bottom},
                     kEdgeFill, Qt::black);
    GridRect thumb = g.overviewRange;
    if (thumb.Width() < 2)
        thumb.right = thumb.left + 2;
    FillRect(painter, thumb, kThumbFill);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(thumb.left + 0.5, thumb.top + 0.5, thumb.Width() - 1, thumb.Height() - 1));
    if (ShowsWorkArea() && HasHeader()) {
        // The band under the overview that holds the work area.
        const GridRect& header = GetLayout().header;
        FillRect(painter, {g.keyArea.left, header.top, g.keyArea.right, header.bottom}, kWorkBandFill);
        PaintWorkBar(painter, g);
    }
    PaintRuler(painter, g);
}

void CTrackWnd::PaintWorkBar(QPainter& painter, const TimeGeometry& g)
{
    if (g.workBand.IsEmpty())
        return;
    painter.save();
    painter.setClipRect(g.keyArea.left, g.workBand.top, g.keyArea.Width(), g.workBand.Height());
    DrawCutCornerBox(painter, {g.workLeftHandle.left, g.workBar.top, g.workLeftHandle.right + 6, g.workBar.bottom},
                     kEdgeFill, Qt::black);
    DrawCutCornerBox(painter, {g.workRightHandle.left - 6, g.workBar.top, g.workRightHandle.right, g.workBar.bottom},
                     kEdgeFill, Qt::black);
    FillRect(painter, g.workBar, kThumbFill);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(g.workBar.left + 0.5, g.workBar.top + 0.5, g.workBar.Width() - 1, g.workBar.Height() - 1));
    painter.restore();
}

void CTrackWnd::PaintRuler(QPainter& painter, const TimeGeometry& g)
{
    FillRect(painter, g.ruler, kRulerFill);
    rulerLabels.clear();
    // The box is drawn only over an enabled window.
    const QRect markerBox = isEnabled() ? GetTimeMarkerBox(g).ToQRect() : QRect();
    const int fps = GetFrameRateOf();
    const double span = GetViewSpan() / zoom;
    const RulerStep* chosen = &kRulerSteps[std::size(kRulerSteps) - 1];
    const auto framesOf = [fps](const RulerStep& entry) { return entry.count * (entry.inSeconds ? fps : 1); };
    // At most 11 steps in the view, and never closer than their longest labels are wide.
    const QFontMetrics metrics(font());
    const double usable = std::max(1, g.ruler.Width());
    const std::int64_t firstFrame = FrameAt(viewStart, fps), lastFrame = FrameAt(viewEnd, fps);
    for (const RulerStep& entry : kRulerSteps) {
        const double step = framesOf(entry) * GetFrameTime();
        const int labelWidth =
            metrics.horizontalAdvance(FormatRulerLabel(GetLabelParts(lastFrame, fps, entry), entry, true)) + 6;
        if (span / step <= 11 && usable * step / span >= labelWidth) {
            chosen = &entry;
            break;
        }
    }
    const int stepFrames = framesOf(*chosen);
    if (span <= 0)
        return;
    painter.save();
    const GridRect wide = g.ruler.Inflated(kMargin, 0);
    painter.setClipRect(wide.ToQRect());
    // The higher component shows where it changes: on every label when the view spans a change, else on the first
    // label and where it has changed since the last one.
    const bool spanChanges =
        GetLabelParts(firstFrame, fps, *chosen).first != GetLabelParts(lastFrame, fps, *chosen).first;
    int lastHigh = -1;
    int previousRight = -10000;
    const int textTop = g.ruler.bottom - 16;
    // The ticks stand at whole frames, each counted from the timeline's start rather than added up.
    for (std::int64_t frame = firstFrame / stepFrames * stepFrames; frame <= lastFrame + stepFrames;
         frame += stepFrames) {
        const int x = g.ruler.left + TimeToPixel(static_cast<double>(frame) / fps);
        if (x < g.ruler.left)
            continue;
        const std::pair<int, int> parts = GetLabelParts(frame, fps, *chosen);
        const QString text = FormatRulerLabel(parts, *chosen, spanChanges || parts.first != lastHigh);
        const int width = metrics.horizontalAdvance(text);
        int left = x - width / 2;
        if (left >= wide.right)
            break;
        // A label that the end of the ruler would cut is left out; one that its start would cut begins there.
        left = std::max(left, wide.left);
        if (left + width > wide.right || left <= previousRight + 10)
            continue;
        const QRect place(left, textTop, width + 1, g.ruler.bottom - textTop);
        previousRight = left + width;
        lastHigh = parts.first;
        painter.setPen(QPen(QColor(40, 40, 40), 0));
        if (x >= place.left() && x <= place.right())
            DrawPixelLine(painter, x, g.ruler.bottom - 4, x, g.ruler.bottom - 1);
        painter.setPen(Qt::black);
        // A label under the current-time box is drawn after the box, over it.
        if (place.intersects(markerBox))
            rulerLabels.push_back({place, text});
        else
            painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter.setPen(QPen(QColor(40, 40, 40), 0));
    DrawPixelLine(painter, g.ruler.left, g.ruler.bottom - 1, g.ruler.right - 1, g.ruler.bottom - 1);
    painter.restore();
}

void CTrackWnd::PaintZoomSlider(QPainter& painter, const TimeGeometry& g)
{
    painter.save();
    QColor line(208, 208, 208);
    for (int y = g.zoomTrack.bottom - 1; y >= g.zoomTrack.top; --y) {
        painter.setPen(QPen(line, 0));
        DrawPixelLine(painter, g.zoomTrack.left, y, g.zoomTrack.right - 1, y);
        line = QColor(std::max(0, line.red() - 32), std::max(0, line.green() - 32), std::max(0, line.blue() - 32));
    }
    DrawCutCornerBox(painter, g.zoomKnob, kKnobFill, kKnobOutline);
    painter.restore();
}

GridRect CTrackWnd::GetTimeMarkerBox(const TimeGeometry& g) const
{
    const double now = timeline->GetTime();
    const int bottom = GetClientRect().top - 4;
    if (now < viewStart || now > viewEnd || bottom - 12 < 0)
        return {-1, -1, -1, -1};
    const int x = g.ruler.left + TimeToPixel(now);
    return {x - 4, bottom - 12, x + 5, bottom};
}

void CTrackWnd::PaintTimeMarker(QPainter& painter, const TimeGeometry& g)
{
    if (GetRowCount() == 0 && !UsesHeaderGrid())
        return;
    const double now = timeline->GetTime();
    painter.save();
    painter.setPen(QPen(kTimeLine, 0));
    if (now >= viewStart && now <= viewEnd) {
        const int x = g.ruler.left + TimeToPixel(now);
        DrawPixelLine(painter, x, g.timeMarker.top, x,
                      UsesCompactRows() ? g.timeMarker.bottom - 1 : g.timeMarker.top + 16);
        const int bottom = GetClientRect().top - 4;
        if (const GridRect box = GetTimeMarkerBox(g); box.top >= 0) {
            DrawCutCornerBox(painter, box, kKnobFill, kKnobOutline);
            painter.setPen(QPen(kTimeLine, 0));
            DrawPixelLine(painter, x, bottom - 11, x, bottom - 2);
            // The box stands behind the label that it meets, which stays readable.
            painter.save();
            painter.setClipRect(g.ruler.Inflated(kMargin, 0).ToQRect());
            painter.setPen(Qt::black);
            for (const RulerLabel& label : rulerLabels)
                if (label.rect.intersects(box.ToQRect()))
                    painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label.text);
            painter.restore();
        } else {
            painter.setPen(QPen(kTimeLine, 0));
            DrawPixelLine(painter, x, bottom - 11, x, bottom - 2);
        }
    }
    // A time past the timeline's end, as while the particles of a run outlive its emission, has no place on the bar.
    const int centre = g.overviewTime.left + g.overviewTime.Width() / 2;
    if (centre >= g.overview.left - 1 && centre <= g.overview.right + 1)
        DrawArrowGlyph(painter, centre, g.overview.bottom - 4, 0, kTimeLine, kTimeLine);
    painter.restore();
}

void CTrackWnd::PaintFrameValuer(QPainter& painter, const TimeGeometry& g)
{
    frameValuer->Refresh();
    painter.setFont(frameValuer->font());
    const bool active = GetRowCount() > 0 || UsesHeaderGrid();
    painter.setPen(active ? kFrameText : palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(g.frameValuer.ToQRect().adjusted(0, 0, 4, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, frameValuer->GetText());
    if (!HasHeader())
        return;
    // With the grid's own header band the rate stands after the frame.
    painter.setFont(font());
    painter.drawText(GetRateBox(g).ToQRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GetRateText());
}

QString CTrackWnd::GetRateText() const
{
    return "(" + QString::number(GetFrameRateOf()) + " fps)";
}

GridRect CTrackWnd::GetRateBox(const TimeGeometry& g) const
{
    const int left = g.frameValuer.right + 16;
    return {left, g.frameValuer.top, left + QFontMetrics(font()).horizontalAdvance(GetRateText()) + 2,
            g.frameValuer.bottom};
}

}  // namespace Zuverida
