#include "editor/timeline/track_window.h"

#include "editor/timeline/key_array_row.h"
#include "engine/curves/keys/mask.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {

double CTrackWnd::GetMaxZoom() const
{
    return std::max(1.0, GetViewSpan() * GetFrameRateOf() / 5);
}

GridRect CTrackWnd::GetKeyColumnRect() const
{
    const GRID_COLUMN& column = GetColumn(kColumnTime);
    return {column.x, GetLayout().header.bottom, GetTimeRight() + kMargin, GetClientRect().bottom - 18};
}

int CTrackWnd::GetTimeRight() const
{
    const GRID_COLUMN& column = GetColumn(kColumnTime);
    return column.x + column.width - (GetStyle() & kVertScrollBar ? GetScrollBarSize() : 0) - kMargin;
}

int CTrackWnd::TimeToPixel(double t) const
{
    const double usable = GetTimeRight() - GetTimeOrigin();
    const double span = GetViewSpan() / zoom;
    if (usable <= 0 || span <= 0)
        return 0;
    return static_cast<int>(usable * (t - viewStart) / span);
}

double CTrackWnd::PixelToTime(int x) const
{
    const double usable = GetTimeRight() - GetTimeOrigin();
    if (usable <= 0)
        return 0;
    return (x - GetTimeOrigin()) * (GetViewSpan() / zoom) / usable;
}

double CTrackWnd::TimeAtX(int dx) const
{
    const double usable = GetTimeRight() - GetTimeOrigin();
    if (usable <= 0)
        return viewStart;
    return (dx - kMargin) * (GetViewSpan() / zoom) / usable + viewStart;
}

void CTrackWnd::UpdateViewEnd()
{
    viewEnd = PixelToTime(GetTimeRight()) + viewStart;
}

int CTrackWnd::KeyToPixel(const CKey& key) const
{
    return kMargin + TimeToPixel(key.frame * GetFrameTime());
}

int CTrackWnd::GetContentWidth() const
{
    return static_cast<int>((GetTimeRight() - GetTimeOrigin()) * zoom);
}

int CTrackWnd::GetVisibleWidth() const
{
    return GetTimeRight() - GetTimeOrigin();
}

int CTrackWnd::GetFixedColumnWidth() const
{
    return GetTimeGeometry().zoomIn.right + 10;
}

void CTrackWnd::SetScrollX(int x)
{
    CGridPattern::SetScrollX(x);
    const double usable = GetTimeRight() - GetTimeOrigin();
    viewStart = usable > 0 ? x * (GetViewSpan() / zoom) / usable : 0;
    UpdateViewEnd();
}

void CTrackWnd::ResetScrollY()
{
    if (!compactMode)
        CGridPattern::ResetScrollY();
}

bool CTrackWnd::ScrollVert(int delta)
{
    if (compactMode)
        return false;
    return CGridPatternWnd::ScrollVert(delta);
}

void CTrackWnd::RecalcLayout()
{
    CGridPatternWnd::RecalcLayout();
    if (compactMode)
        SetScrollY(GetRowHeight());
    UpdateViewEnd();
    NoteMaskLabels();
}

void CTrackWnd::NoteMaskLabels()
{
    // A mask's shape array keeps in its record where its row's label stands.
    const int values = FindColumnIndexById(kColumnParent);
    for (int i = 0; values >= 0 && i < GetRowCount(); ++i) {
        GRID_ROW* top = GetTopRow(i);
        for (GRID_ROW* row = top; row; row = GRID_ROW::Next(row, top, true)) {
            if (row->kind != kKeyArrayRow)
                continue;
            auto& keyRow = static_cast<KeyArrayRow&>(*row);
            if (auto* shapes = dynamic_cast<CKeyArrayMaskShape*>(&keyRow.GetKeys())) {
                const GridRect label = keyRow.GetMaskLabelRect(GetCellRect(values, *row));
                shapes->labelRect = {label.left, label.top, label.right, label.bottom};
            }
        }
    }
}

void CTrackWnd::SetViewFrom(double start)
{
    laidSpan = GetViewSpan();
    viewStart = start;
    const double usable = GetTimeRight() - GetTimeOrigin();
    const double span = GetViewSpan() / zoom;
    CGridPattern::SetScrollX(span > 0 ? static_cast<int>(usable * start / span) : 0);
    RecalcLayout();
}

void CTrackWnd::FollowViewSpan()
{
    if (GetViewSpan() != laidSpan)
        SetView(zoom, viewStart);
}

void CTrackWnd::ApplyZoom(double newZoom, double start, double end)
{
    if (newZoom == zoom)
        return;
    zoom = newZoom;
    viewEnd = end;
    SetViewFrom(start);
}

void CTrackWnd::SetView(double newZoom, double start)
{
    zoom = std::clamp(newZoom, 1.0, GetMaxZoom());
    const double span = GetViewSpan() / zoom;
    start = std::clamp(start, 0.0, std::max(0.0, GetViewSpan() - span));
    viewEnd = start + span;
    SetViewFrom(start);
}

// Where the doubled span would reach past either end of the timeline, it is pushed back inside and grows on the other
// side: a centre at the view's edge, as the current time stands while playing, must not hold the zoom.
void CTrackWnd::ZoomOut()
{
    const double duration = GetViewSpan();
    const double c = GetZoomCentre();
    const double span = 2 * (viewEnd - viewStart);
    if (span <= 0 || span >= duration) {
        ApplyZoom(1, 0, duration);
        return;
    }
    const double a = std::clamp(c - 2 * (c - viewStart), 0.0, duration - span);
    ApplyZoom(duration / span, a, a + span);
}

void CTrackWnd::ZoomIn()
{
    const double duration = GetViewSpan();
    const double c = GetZoomCentre();
    double b = c + (viewEnd - c) / 2;
    double a = c - (c - viewStart) / 2;
    double z = b > a ? duration / (b - a) : GetMaxZoom();
    if (z > GetMaxZoom()) {
        z = GetMaxZoom();
        const double span = duration / z;
        a = std::max(0.0, c - span / 2);
        b = a + span;
    }
    ApplyZoom(z, a, b);
}

void CTrackWnd::ToggleZoom()
{
    ZoomAboutCentre(GetMaxZoom() > zoom ? GetMaxZoom() : 1.0);
}

double CTrackWnd::GetZoomCentre() const
{
    const double now = timeline->GetTime();
    return now >= viewStart && now <= viewEnd ? now : (viewStart + viewEnd) / 2;
}

void CTrackWnd::ZoomAboutCentre(double newZoom)
{
    const double duration = GetViewSpan();
    const double c = GetZoomCentre();
    const double span = duration / newZoom;
    double start = std::max(0.0, c - span / 2);
    double end = start + span;
    if (end > duration) {
        end = duration;
        start = end - span;
    }
    zoom = newZoom;
    viewEnd = end;
    SetViewFrom(start);
}

void CTrackWnd::ResetView()
{
    timeline->SetTime(0);
    laidSpan = GetViewSpan();
    viewStart = 0;
    zoom = 1;
    CGridPattern::SetScrollX(0);
    UpdateViewEnd();
    update();
}

void CTrackWnd::EnsureTimeVisible()
{
    const TimeGeometry g = GetTimeGeometry();
    const int x = g.timeMarker.left + g.timeMarker.Width() / 2;
    const double now = timeline->GetTime();
    if (x < g.ruler.left) {
        viewEnd -= viewStart - now;
        viewStart = now;
    } else if (x >= g.ruler.right) {
        viewStart = now - viewEnd + viewStart;
        viewEnd = now;
    } else {
        return;
    }
    const double span = GetViewSpan() / zoom;
    const int range = GetContentWidth() - GetVisibleWidth();
    const int wanted =
        GetViewSpan() > span ? static_cast<int>(std::floor(range * viewStart / (GetViewSpan() - span) + 0.5)) : 0;
    ScrollHorz(wanted - GetScrollX());
    SetScrollX(GetScrollX());
    update();
}

void CTrackWnd::SetViewSpan(double seconds)
{
    if (seconds == viewSpan)
        return;
    viewSpan = seconds;
    SetView(zoom, viewStart);
    update();
}

void CTrackWnd::SetCurrentTime(double seconds)
{
    seconds = std::clamp(seconds, 0.0, GetViewSpan());
    if (seconds == timeline->GetTime())
        return;
    timeline->SetTime(seconds);
    update();
    Q_EMIT TimeChanged(seconds);
}

void CTrackWnd::GoToFirstFrame()
{
    if (timeline->GetFrame() <= 0)
        return;
    SetCurrentTime(0);
    EnsureTimeVisible();
}

void CTrackWnd::GoToLastFrame()
{
    // Also from a time past the end, where the particles of a run still live.
    const int last = timeline->GetLastFrame();
    if (timeline->GetTime() == timeline->FrameToTime(last))
        return;
    SetCurrentTime(timeline->FrameToTime(last));
    EnsureTimeVisible();
    SetPlaying(false);
}

void CTrackWnd::GoToNextFrame()
{
    const int frame = timeline->GetFrame();
    if (frame >= timeline->GetLastFrame())
        return;
    SetCurrentTime(timeline->FrameToTime(frame + 1));
    EnsureTimeVisible();
    SetPlaying(false);
}

void CTrackWnd::GoToPreviousFrame()
{
    const int frame = timeline->GetFrame();
    if (frame <= 0)
        return;
    SetCurrentTime(timeline->FrameToTime(frame - 1));
    EnsureTimeVisible();
    SetPlaying(false);
}

// Every array is searched around the time at the start: setting the time from one key would move the search of the
// arrays after it.
void CTrackWnd::GoToAdjacentKey(bool next)
{
    double bestPrevious = 0;
    double bestNext = GetViewSpan();
    const int frame = timeline->GetFrame();
    ForEachKeyRow([&](int, KeyArrayRow& row) {
        if (!row.shown)
            return;
        const CKeyArray& keys = row.GetKeys();
        const KeyIndices around = keys.FindKeyIndices(frame);
        if (around.before >= 0)
            bestPrevious = std::max(bestPrevious, timeline->FrameToTime(keys.GetKey(around.before).frame));
        if (around.after >= 0)
            bestNext = std::min(bestNext, timeline->FrameToTime(keys.GetKey(around.after).frame));
    });
    SetCurrentTime(next ? bestNext : bestPrevious);
    EnsureTimeVisible();
    SetPlaying(false);
}

}  // namespace Zuverida
