#include "editor/timeline/track_window.h"

#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace Zuverida {

CTrackWnd::TimeGeometry CTrackWnd::GetTimeGeometry() const
{
    TimeGeometry g;
    const GridRect& client = GetClientRect();
    const GRID_COLUMN& column = GetColumn(kColumnTime);
    const int right = column.x + column.width - (GetStyle() & kVertScrollBar ? GetScrollBarSize() : 0);
    g.keyArea = {column.x, GetLayout().header.bottom, right, client.bottom - 18};
    g.bottomStrip = {column.x, client.bottom - 18, right, client.bottom};
    g.topBand = {column.x, 0, right, client.top};
    g.zoomArea = {column.x - 107, client.bottom - 18, column.x - 7, client.bottom};
    g.zoomOut = {g.zoomArea.left + 2, g.zoomArea.top + 2, g.zoomArea.left + 16, g.zoomArea.bottom - 2};
    g.zoomIn = {g.zoomArea.right - 16, g.zoomArea.top + 2, g.zoomArea.right - 2, g.zoomArea.bottom - 2};
    const int middle = g.zoomOut.top + g.zoomOut.Height() / 2;
    g.zoomTrack = {g.zoomOut.right + 5, middle - 2, g.zoomIn.left - 5, middle + 3};
    const int knob = g.zoomTrack.right - static_cast<int>(g.zoomTrack.Width() / zoom);
    g.zoomKnob = {knob - 4, g.zoomTrack.top - 4, knob + 4, g.zoomTrack.bottom + 4};
    g.overview = {g.topBand.left + kMargin, 8, g.topBand.right - kMargin, 16};
    const double duration = GetViewSpan() > 0 ? GetViewSpan() : 1;
    const auto overviewX = [&](double t) {
        return g.overview.left + static_cast<int>(g.overview.Width() * t / duration);
    };
    g.overviewRange = {overviewX(viewStart), g.overview.top, overviewX(viewEnd), g.overview.bottom};
    g.overviewLeftEdge = {g.overviewRange.left - 5, g.overview.top, g.overviewRange.left, g.overview.bottom};
    g.overviewRightEdge = {g.overviewRange.right, g.overview.top, g.overviewRange.right + 5, g.overview.bottom};
    g.overviewWork = {overviewX(timeline->rangeStart), g.overview.top, overviewX(timeline->rangeEnd),
                      g.overview.bottom};
    g.ruler = {g.overview.left, 21, g.overview.right, 37};
    const int now = g.ruler.left + static_cast<int>(g.ruler.Width() * timeline->GetTime() / duration);
    g.overviewTime = {now - 6, g.overview.top, now + 6, g.overview.bottom};
    const int marker = g.ruler.left + TimeToPixel(timeline->GetTime());
    g.timeMarker = {marker - 4, 21, marker + 4, client.bottom - 18};
    const QSize size = frameValuer->sizeHint();
    g.frameValuer = {50, frameValuerLine - size.height() / 2 + 2, 50 + size.width(),
                     frameValuerLine + size.height() / 2 + 2};
    const GridRect& header = GetLayout().header;
    if (HasHeader() && !header.IsEmpty()) {
        g.workBand = {g.overview.left, header.top + 1, g.overview.right, header.top + 1 + header.Height() - 6};
        g.workBar = {g.workBand.left + TimeToPixel(timeline->rangeStart), g.workBand.top,
                     g.workBand.left + TimeToPixel(timeline->rangeEnd), g.workBand.bottom};
        g.workLeftHandle = {g.workBar.left - 6, g.workBar.top, g.workBar.left, g.workBar.bottom};
        g.workRightHandle = {g.workBar.right, g.workBar.top, g.workBar.right + 6, g.workBar.bottom};
    }
    return g;
}

int CTrackWnd::HitTestHeader(int x, int y)
{
    headerHit = kHeaderNone;
    headerGrab = {-1, -1};
    if (IsPressedPart(-1) || (HasCapturedCell() && capturedHeader == kHeaderNone))
        return headerHit;
    const TimeGeometry g = GetTimeGeometry();
    const GridRect widenedRuler = g.ruler.Inflated(kMargin, 0);
    const GridRect* found = nullptr;
    const auto test = [&](int kind, const GridRect& rect) {
        if (!found && rect.Contains(x, y)) {
            headerHit = kind;
            found = &rect;
        }
    };
    if (capturedHeader != kHeaderNone) {
        headerHit = capturedHeader;
        static const GridRect none;
        switch (capturedHeader) {
        case kZoomKnob:
            found = &g.zoomKnob;
            break;
        case kOverviewLeftEdge:
            found = &g.overviewLeftEdge;
            break;
        case kOverviewRightEdge:
            found = &g.overviewRightEdge;
            break;
        case kOverviewThumb:
            found = &g.overviewRange;
            break;
        case kOverviewTime:
            found = &g.overviewTime;
            break;
        case kFrameValuer:
            found = &g.frameValuer;
            break;
        case kRuler:
            found = &widenedRuler;
            break;
        case kWorkStart:
            found = &g.workLeftHandle;
            break;
        case kWorkEnd:
            found = &g.workRightHandle;
            break;
        case kWorkBar:
            found = &g.workBar;
            break;
        default:
            found = &none;
            break;
        }
    } else if (g.zoomArea.Contains(x, y)) {
        test(kZoomKnob, g.zoomKnob);
    } else if (g.topBand.Contains(x, y)) {
        test(kRuler, widenedRuler);
        test(kOverviewTime, g.overviewTime);
        test(kOverviewThumb, g.overviewRange);
        test(kOverviewLeftEdge, g.overviewLeftEdge);
        test(kOverviewRightEdge, g.overviewRightEdge);
    } else if (ShowsWorkArea() && g.workBand.Inflated(kMargin, 0).Contains(x, y)) {
        test(kWorkBar, g.workBar);
        test(kWorkStart, g.workLeftHandle);
        test(kWorkEnd, g.workRightHandle);
    }
    if (!found)
        test(kFrameValuer, g.frameValuer);
    // The band's valuers, as their cells show them; a cell that is not enabled is passed over.
    GridRect valuerBox;
    const auto testCell = [&](int kind, const CElementValuer* cell, bool needsEnabled) {
        if (found || !cell || !cell->IsVisible() || (needsEnabled && !cell->IsEnabled()))
            return;
        valuerBox = cell->GetPaintedRect();
        test(kind, valuerBox);
    };
    testCell(kBackgroundScaleValuer, headerCells.backgroundScale, true);
    testCell(kVideoStartValuer, headerCells.videoStart, true);
    testCell(kIntervalStartValuer, headerCells.intervalStart, true);
    testCell(kIntervalEndValuer, headerCells.intervalEnd, true);
    testCell(kNearValuer, headerCells.nearPlane, false);
    if (headerCells.nearPlane && headerCells.nearPlane->IsVisible())
        testCell(kFarValuer, headerCells.farPlane, false);
    if (found && headerHit != kHeaderNone) {
        const GridRect& rect =
            headerHit == kRuler && capturedHeader == kHeaderNone ? g.ruler.Inflated(kMargin, 0) : *found;
        headerGrab = {x - rect.left, y - rect.top};
    }
    return headerHit;
}

void CTrackWnd::PressHeader(int x, int y)
{
    const int kind = HitTestHeader(x, y);
    if (kind == kHeaderNone)
        return;
    capturedHeader = kind;
    capturedGrab = headerGrab;
    switch (kind) {
    case kRuler:
        SetPlaying(false);
        SetCurrentTime(TimeAtX(headerGrab.x()));
        StartRepeatTimer(true, 50);
        break;
    case kFrameValuer:
        if (IsPlaying())
            SetPlaying(false);
        // A frame a pixel, at the rate that the timeline has now: its settings may have changed it since it was shown.
        frameValuer->SetRange({ValueKind::TimeFrames, 0, 100000, GetFrameTime()});
        frameValuer->BeginDrag(headerGrab.x(), GetEventTime());
        break;
    case kWorkStart:
    case kWorkEnd:
    case kWorkBar:
        StartRepeatTimer(true, 50);
        break;
    default:
        break;
    }
    grabMouse();
}

void CTrackWnd::DragHeader(int x, int y)
{
    HitTestHeader(x, y);
    if (headerHit == kHeaderNone)
        return;
    const TimeGeometry g = GetTimeGeometry();
    const int d = headerGrab.x() - capturedGrab.x();
    const double duration = GetViewSpan();
    const auto overviewTime = [&](int px) {
        return g.overview.Width() > 0 ? (px - g.overview.left) * duration / g.overview.Width() : 0.0;
    };
    switch (headerHit) {
    case kZoomKnob: {
        const int knob = g.zoomKnob.left + 4;
        const int centre = std::clamp(knob + d, g.zoomTrack.left, g.zoomTrack.right);
        const int p = centre - g.zoomTrack.left;
        const int w = g.zoomTrack.Width();
        const double wanted = std::min(w - p == 0 ? GetMaxZoom() : static_cast<double>(w) / (w - p), GetMaxZoom());
        if (wanted != zoom)
            ZoomAboutCentre(wanted);
        break;
    }
    case kOverviewLeftEdge: {
        const int left = std::max(g.overviewRange.left + d, g.overview.left);
        if (left == g.overviewRange.left)
            return;
        double start = overviewTime(left);
        const double span = viewEnd - start;
        if (span <= 0)
            return;
        double wanted = duration / span;
        if (wanted > GetMaxZoom()) {
            wanted = GetMaxZoom();
            start = viewEnd - duration / wanted;
        }
        if (wanted == zoom)
            return;
        zoom = wanted;
        SetViewFrom(start);
        break;
    }
    case kOverviewRightEdge: {
        const int right = std::min(g.overviewRange.right + d, g.overview.right);
        if (right == g.overviewRange.right)
            return;
        double end = overviewTime(right);
        const double span = end - viewStart;
        if (span <= 0)
            return;
        double wanted = duration / span;
        if (wanted > GetMaxZoom()) {
            wanted = GetMaxZoom();
            end = viewStart + duration / wanted;
        }
        if (wanted == zoom)
            return;
        zoom = wanted;
        viewEnd = end;
        SetViewFrom(viewStart);
        break;
    }
    case kOverviewThumb: {
        const double perPixel =
            g.overview.Width() > 0 ? static_cast<double>(GetContentWidth()) / g.overview.Width() : 0;
        const int wanted = std::clamp(static_cast<int>(d * perPixel) + GetScrollX(), 0,
                                      std::max(0, GetContentWidth() - GetVisibleWidth()));
        if (wanted != GetScrollX()) {
            SetScrollX(wanted);
            RecalcLayout();
        }
        break;
    }
    case kRuler:
        SetCurrentTime(TimeAtX(headerGrab.x()));
        break;
    case kOverviewTime: {
        const int centre = std::clamp(g.overviewTime.left + 6 + d, g.ruler.left, g.ruler.right);
        SetPlaying(false);
        SetCurrentTime(overviewTime(centre));
        break;
    }
    case kFrameValuer:
        frameValuer->DragTo(x - g.frameValuer.left, QApplication::keyboardModifiers() & Qt::ShiftModifier,
                            GetEventTime());
        update();
        break;
    case kWorkStart:
    case kWorkEnd:
    case kWorkBar:
        MoveWorkArea(headerHit, d * GetWorkDragScale());
        break;
    default:
        break;
    }
}

double CTrackWnd::GetWorkDragScale() const
{
    const TIMELINE_PROPERTIES& properties = timeline->GetProperties();
    const int span = TimeToPixel(properties.endTime) - TimeToPixel(properties.startTime);
    return span > 0 ? GetViewSpan() / span : 0;
}

void CTrackWnd::MoveWorkArea(int part, double dt)
{
    const double duration = GetViewSpan();
    double start = timeline->rangeStart, end = timeline->rangeEnd;
    switch (part) {
    case kWorkStart:
        start = std::max(0.0, start + dt);
        if (start >= end)
            return;
        break;
    case kWorkEnd:
        end = std::min(duration, end + dt);
        if (end <= start)
            return;
        break;
    case kWorkBar: {
        const double length = end - start;
        start += dt;
        end += dt;
        if (start < 0) {
            start = 0;
            end = length;
        } else if (end > duration) {
            end = duration;
            start = duration - length;
        }
        break;
    }
    default:
        return;
    }
    if (start == timeline->rangeStart && end == timeline->rangeEnd)
        return;
    document.BeginUndo();
    timeline->rangeStart = start;
    timeline->rangeEnd = end;
    update();
}

void CTrackWnd::ReleaseHeader()
{
    const int kind = std::exchange(capturedHeader, kHeaderNone);
    releaseMouse();
    StopRepeatTimer();
    if (kind == kWorkStart || kind == kWorkEnd || kind == kWorkBar)
        document.CommitUndo();
    if (kind != kFrameValuer)
        return;
    const bool click = frameValuer->IsClick();
    frameValuer->EndDrag();
    if (!click)
        return;
    frameValuer->Refresh();
    SetEditedValuer(frameValuer.get());
    const GridRect box = GetTimeGeometry().frameValuer;
    const GridRect area{box.left - 2, box.top - 2, box.right + 14, box.bottom + 2};
    const QFont font = frameValuer->font();
    BeginEdit(-1, -1, frameValuer->GetText(), &area, &font);
}

}  // namespace Zuverida
