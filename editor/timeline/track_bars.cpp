#include "editor/timeline/track_window.h"

#include "editor/document/document.h"
#include "editor/widgets/label_colours.h"

#include <QPainter>

#include <algorithm>

namespace Zuverida {
namespace {

constexpr double kFarTime = 100000000.0;

}  // namespace

CTrackWnd::BarParts CTrackWnd::GetBarParts(const TrackRow& row) const
{
    const CTrack& track = *row.track;
    const int x0 = GetTimeOrigin();
    const GridRect cell{GetColumn(kColumnTime).x, row.y + 1, GetTimeRight() + kMargin, row.y + GetRowHeight()};
    BarParts parts;
    parts.bar = {x0 + TimeToPixel(track.inPoint), cell.top + 3, x0 + TimeToPixel(track.outPoint), cell.bottom - 3};
    parts.leftHandle = {parts.bar.left - 5, parts.bar.top, parts.bar.left, parts.bar.bottom};
    parts.rightHandle = {parts.bar.right, parts.bar.top, parts.bar.right + 5, parts.bar.bottom};
    parts.content = {x0 + TimeToPixel(track.offset), cell.top, x0 + TimeToPixel(track.offset + track.GetDuration()),
                     cell.bottom};
    return parts;
}

void CTrackWnd::PaintTrackBar(QPainter& painter, const TrackRow& row)
{
    const CTrack& track = *row.track;
    const BarParts parts = GetBarParts(row);
    const QColor colour = track.locked ? QColor(128, 128, 128) : GetBarColour(track);
    FillRect(painter, parts.content, colour.lighter(115));
    DrawCutCornerBox(painter, parts.leftHandle.Inflated(0, 1).Moved(-2, 0), QColor(208, 208, 208), Qt::black);
    DrawCutCornerBox(painter, parts.rightHandle.Inflated(0, 1).Moved(2, 0), QColor(208, 208, 208), Qt::black);
    FillRect(painter, parts.bar, colour.darker(120));
    painter.setPen(QPen(colour.darker(160), 0));
    DrawPixelLine(painter, parts.bar.left, parts.bar.top - 1, parts.bar.right - 1, parts.bar.top - 1);
    DrawPixelLine(painter, parts.bar.left, parts.bar.bottom, parts.bar.right - 1, parts.bar.bottom);
}

void CTrackWnd::DragBar(int dx, int keyFlags)
{
    if (barDragRow < 0 || barDragRow >= GetRowCount())
        return;
    CTrack& track = GetTrack(barDragRow);
    const double start = track.offset;
    const double duration = track.GetDuration();
    const double at = TimeAtX(dx - barGrabOffset);
    switch (barDragMode) {
    case 0: {
        const bool inside = keyFlags & kCtrl;
        const double lower = inside ? start : -kFarTime;
        const double upper = inside ? start + duration : kFarTime;
        const double length = track.outPoint - track.inPoint;
        double newIn = std::max(at, lower);
        double newOut = newIn + length;
        if (newOut > upper) {
            newOut = upper;
            newIn = upper - length;
        }
        const double d = newIn - track.inPoint;
        if (d == 0)
            return;
        // The step is opened before anything moves, and both ends move together, so that the length stays.
        document.BeginUndo();
        track.inPoint = newIn;
        track.outPoint = newOut;
        if (!inside) {
            // The content goes along as far as every track's shown part stays inside its own content.
            for (CTrack* each : timeline->GetTracks())
                if (track.selected ? each->selected : each == &track)
                    each->ClampOffset(each->offset + d);
            track.ShiftKeys(d);
        }
        break;
    }
    case 1: {
        const double newIn = std::min(std::max(at, start), track.outPoint);
        if (newIn == track.inPoint)
            return;
        document.BeginUndo();
        track.inPoint = newIn;
        break;
    }
    case 2: {
        const double newOut = std::min(std::max(at, track.inPoint), start + duration);
        if (newOut == track.outPoint)
            return;
        document.BeginUndo();
        track.outPoint = newOut;
        break;
    }
    case 3: {
        double s = std::min(at, track.inPoint);
        if (s + duration < track.outPoint)
            s = track.outPoint - duration;
        const double d = s - start;
        if (d == 0)
            return;
        document.BeginUndo();
        for (CTrack* each : timeline->GetTracks())
            if (track.selected ? each->selected : each == &track)
                each->ClampOffset(each->offset + d);
        break;
    }
    default:
        return;
    }
    update();
}

void CTrackWnd::BeginBarDrag(int mode, int grabOffset, int row)
{
    barDragMode = mode;
    barGrabOffset = grabOffset;
    barDragRow = row;
    StartRepeatTimer(true, 50);
}

void CTrackWnd::EndBarDrag()
{
    barDragMode = -1;
    barDragRow = -1;
    StopRepeatTimer();
}

}  // namespace Zuverida
