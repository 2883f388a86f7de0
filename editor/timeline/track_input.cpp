#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/label_colours.h"
#include "editor/timeline/track_window.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

constexpr int kAutoScrollStep = 30;
constexpr double kFarTime = 100000000.0;

bool IsPressedKind(int kind)
{
    return kind == kHitNothing || kind == kHitHeader || kind == kHitRightMargin || kind == kHitBottomMargin;
}

}  // namespace

// Presses.

void CTrackWnd::mousePressEvent(QMouseEvent* event)
{
    OnElementChanged();
    // What the release compares with: whether each track's rotation has keys or is selected.
    rotationStates.clear();
    for (const CTrack* track : timeline->GetTracks())
        rotationStates.push_back(HasRotationState(*track));
    CGridPatternWnd::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || IsEditing())
        return;
    const QPoint point = event->position().toPoint();
    if (IsPressedKind(GetLastHit().kind) && !draggedKey && barDragMode == -1)
        PressHeader(point.x(), point.y());
}

void CTrackWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    OnElementChanged();
    SetLastPressedKey(nullptr, nullptr);
    mousePressEvent(event);
    if (!lastPressedKey || !lastPressedRow || event->button() != Qt::LeftButton)
        return;
    // The press that opens the dialog moves nothing.
    EndKeyDrag();
    ReleaseCell();
    CKeyArray& keys = lastPressedRow->GetKeys();
    const int index = keys.IndexOf(lastPressedKey);
    if (openKeyDialog && index >= 0)
        openKeyDialog(lastPressedRow->GetTrack(), keys, index);
    update();
}

int CTrackWnd::OnCellPress(int column, int topRow, GRID_ROW* row, int item, int localX, int localY, int keyFlags)
{
    const int columnId = GetColumn(column).id;
    CTrack& track = GetTrack(topRow);
    bool consumed = false;
    bool noDrag = false;
    if (row->kind == kTrackRow) {
        if (track.locked && columnId != kColumnAV && columnId != kColumnLabel)
            return 0;
        const int answer = PressTrackCell(column, topRow, static_cast<TrackRow&>(*row), item, localX, localY, keyFlags);
        if (answer != 1)
            return answer;
    } else if (row->kind == kGroupRow || row->kind == kPropertyRow) {
        // A diagram group takes presses on its name and its field, beside the expander.
        auto* diagram = row->kind == kGroupRow
                            ? dynamic_cast<CPossibilityDiagram*>(static_cast<CPossibility*>(row->data))
                            : nullptr;
        const GridRect cell = GetCellRect(column, *row);
        const bool onExpander = columnId == kColumnName && (!diagram || localX < GetDiagramIndent(*row) + 16);
        if (diagram && !onExpander && diagram->OnClick({cell.left + localX, cell.top + localY})) {
            update();
            return 0;
        }
        // A press on the name of a group or a property opens or closes it.
        if (columnId == kColumnName && row->GetChildCount() > 0) {
            row->SetExpanded(!row->expanded);
            RecalcLayout();
            return 0;
        }
    } else if (row->kind == kKeyArrayRow) {
        if (track.locked)
            return 0;
        auto& keyRow = static_cast<KeyArrayRow&>(*row);
        if (!keyRow.GetProperty().IsLocked()) {
            const GridRect cell = GetCellRect(column, *row);
            const bool changed = keyRow.OnMouse(localX, localY, columnId, cell, keyFlags, consumed, noDrag);
            if (consumed)
                CaptureCell(column, topRow, row);
            if (changed)
                update();
        }
    }
    if (!consumed && !(keyFlags & (kShift | kCtrl)))
        DeselectAll();
    update();
    return consumed || noDrag ? 0 : 1;
}

int CTrackWnd::PressTrackCell(int column, int topRow, TrackRow& row, int item, int x, int, int keyFlags)
{
    CTrack& track = *row.track;
    switch (GetColumn(column).id) {
    case kColumnAV:
        if (item == 0 && HasHeader()) {
            // With a header band the first picture shows and hides tracks.
            const UndoScope scope(document);
            const bool enabled = !track.enabled;
            for (CTrack* each : timeline->GetTracks())
                if (track.selected ? each->selected : each == &track)
                    each->enabled = enabled;
        } else if (item == 0) {
            ToggleExpanded(topRow);
        } else if (item == 1) {
            const UndoScope scope(document);
            const bool solo = !track.solo;
            for (CTrack* each : timeline->GetTracks())
                if (track.selected ? each->selected : each == &track)
                    each->solo = solo;
        } else if (item == 2 && !track.IsLockForced()) {
            const UndoScope scope(document);
            const bool locked = !track.locked;
            for (CTrack* each : timeline->GetTracks())
                if (track.selected ? each->selected : each == &track) {
                    each->SetLocked(locked);
                    each->ClearSelection();
                }
        } else {
            return 1;
        }
        update();
        return 0;
    case kColumnLabel:
        if (item == 0) {
            ToggleExpanded(topRow);
            return 0;
        }
        if (item == 1 && !track.locked) {
            SelectTrackByClick(topRow, keyFlags);
            if (OffersLabelColourMenu()) {
                const int chosen = CColorFixed::GetInstance().ShowMenu(track.labelColour, this);
                if (chosen != track.labelColour) {
                    const UndoScope scope(document);
                    for (CTrack* each : timeline->GetTracks())
                        if (each->selected || each == &track)
                            each->labelColour = chosen;
                }
            }
            return 0;
        }
        return 1;
    case kColumnName:
        SelectTrackByClick(topRow, keyFlags);
        return AllowsRowDrag() ? 2 : 0;
    case kColumnParent: {
        const TrackType type = track.GetType();
        SelectTrackByClick(topRow, keyFlags);
        if (type != TrackType::Empty && type != TrackType::Material && type != TrackType::Obstacle &&
            type != TrackType::Wind && type != TrackType::Camera)
            ShowParentMenu(track);
        return 0;
    }
    case kColumnComment:
        commentRow = topRow;
        BeginEdit(column, topRow, ToQt(track.note));
        return 0;
    case kColumnTime: {
        if (!AllowsBarDrag())
            return 1;
        SelectTrackByClick(topRow, keyFlags);
        const BarParts parts = GetBarParts(row);
        const int px = GetColumn(column).x + x;
        const int py = row.y + GetRowHeight() / 2;
        int mode = -1, left = 0;
        if (parts.bar.Contains(px, py)) {
            mode = 0;
            left = parts.bar.left;
        } else if (parts.leftHandle.Contains(px, py)) {
            mode = 1;
            left = parts.bar.left;
        } else if (parts.rightHandle.Contains(px, py)) {
            mode = 2;
            left = parts.bar.right;
        } else if (parts.content.Contains(px, py)) {
            mode = 3;
            left = parts.content.left;
        }
        if (mode >= 0) {
            BeginBarDrag(mode, px - left, topRow);
            CaptureCell(column, topRow, &row);
        }
        return 0;
    }
    default:
        return 1;
    }
}

void CTrackWnd::ShowParentMenu(CTrack& track)
{
    std::vector<MenuEntry> entries;
    MenuEntry none;
    none.text = Text("None");
    none.checked = track.GetParent() == nullptr;
    none.separatorAfter = true;
    entries.push_back(none);
    for (CTrack* each : timeline->GetTracks()) {
        MenuEntry entry;
        entry.text = ToQt(each->GetName());
        entry.checked = track.GetParent() == each;
        entry.enabled = track.CanSetParent(each);
        entries.push_back(entry);
    }
    const QPoint at = mapFromGlobal(QCursor::pos());
    const int chosen = PopUpMenu(entries, at.x(), at.y());
    if (chosen < 0)
        return;
    CTrack* parent = chosen == 0 ? nullptr : &GetTrack(chosen - 1);
    const UndoScope scope(document);
    for (CTrack* each : timeline->GetTracks())
        if ((track.selected ? each->selected : each == &track) && each->CanSetParent(parent))
            each->SetParent(parent);
}

void CTrackWnd::OnEditResult(int column, int row, bool accepted, const QString& text)
{
    const int comment = std::exchange(commentRow, -1);
    if (column >= 0 && GetColumn(column).id == kColumnComment) {
        if (accepted && comment >= 0 && comment < GetRowCount() && ToUtf8(text) != GetTrack(comment).note) {
            const UndoScope scope(document);
            GetTrack(comment).note = ToUtf8(text);
        }
        SetEditedValuer(nullptr);
        update();
        return;
    }
    CGridPatternWnd::OnEditResult(column, row, accepted, text);
}

// The bars.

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
    const QColor colour = track.locked ? QColor(128, 128, 128) : CColorFixed::GetInstance().GetColor(track.labelColour);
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

// Drags.

void CTrackWnd::OnCellDrag(int dx, int keyFlags)
{
    if (draggedKey) {
        const double t = TimeAtX(dx);
        const int frames = static_cast<int>(std::floor((t - keyGrabTime) / GetFrameTime() + 0.5));
        const int shift = keyGrabFrame + frames - draggedKey->frame;
        if (shift == 0)
            return;
        document.BeginUndo();
        for (CTrack* track : timeline->GetTracks())
            for (CKeyArray* keys : track->GetPropertyTree().GetKeyArrays())
                keys->ShiftSelected(shift);
        update();
        return;
    }
    if (barDragMode != -1)
        DragBar(dx, keyFlags);
}

void CTrackWnd::DragLoopEnd(int dx)
{
    const int last = std::max(1, static_cast<int>(std::floor(timeline->GetDuration() / GetFrameTime() + 0.5)));
    const int frames = std::clamp(static_cast<int>(std::floor(TimeAtX(dx) / GetFrameTime() + 0.5)), 1, last);
    const double period = frames * GetFrameTime();
    if (std::abs(period - loopEndKeys->loopPeriod) < GetFrameTime() / 1000)
        return;
    document.BeginUndo();
    loopEndKeys->loopPeriod = period;
    update();
}

void CTrackWnd::HandleMouseMove(int keyFlags, int x, int y)
{
    if (loopEndKeys && (keyFlags & kLeftButton)) {
        DragLoopEnd(x - GetColumn(kColumnTime).x);
        lastMouse = {x, y};
        return;
    }
    if (capturedHeader != kHeaderNone && (keyFlags & kLeftButton)) {
        DragHeader(x, y);
        lastMouse = {x, y};
        return;
    }
    if ((draggedKey || barDragMode != -1) && (keyFlags & kLeftButton)) {
        OnCellDrag(x - GetColumn(kColumnTime).x, keyFlags);
        lastMouse = {x, y};
        return;
    }
    CGridPatternWnd::HandleMouseMove(keyFlags, x, y);
    if (GetDragMode() != kNoDrag)
        return;
    // Over a value that drags, the cursor says so.
    const GRID_HIT& hit = GetLastHit();
    const ELEMENT* cell = hit.row ? GetCellElement(hit.columnId, *hit.row, x, y) : nullptr;
    if ((cell && cell->IsVisibleAndEnabled()) || (IsPressedKind(hit.kind) && HitTestHeader(x, y) == kFrameValuer))
        SetGridCursor(2);
}

bool CTrackWnd::HasRotationState(const CTrack& track)
{
    const CKeyArray& rotation = track.GetTransform().rotation;
    return rotation.HasKeys() || rotation.selected;
}

void CTrackWnd::HandleLButtonUp(int keyFlags, int x, int y)
{
    OnElementChanged();
    // A track whose rotation came to have keys, or to be selected, has its frame turned by its corners in the scene;
    // one that lost them has it resized again.
    if (sceneWindow && std::ssize(rotationStates) == timeline->GetTrackCount())
        for (int i = 0; i < timeline->GetTrackCount(); ++i)
            if (const bool now = HasRotationState(GetTrack(i)); now != rotationStates[static_cast<std::size_t>(i)])
                sceneWindow->GetForms().SetFrameEditMode(GetTrack(i), now);
    rotationStates.clear();
    if (capturedHeader != kHeaderNone)
        ReleaseHeader();
    const bool dragging = draggedKey || barDragMode != -1 || loopEndKeys;
    loopEndKeys = nullptr;
    EndKeyDrag();
    EndBarDrag();
    if (dragging)
        document.CommitUndo();
    const bool resized = pressHit.kind == kHitResizeGrip;
    CGridPatternWnd::HandleLButtonUp(keyFlags, x, y);
    if (resized)
        KeepValueColumnWidth();
    update();
}

void CTrackWnd::OnRepeatTimer()
{
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    const TimeGeometry g = GetTimeGeometry();
    const GridRect band = g.ruler.Inflated(kMargin, 0);
    if (capturedHeader == kRuler) {
        const double before = viewStart;
        const double now = timeline->GetTime();
        if (viewStart > now || cursor.x() < band.left)
            ScrollHorz(-kAutoScrollStep);
        else if (now > viewEnd || cursor.x() >= band.right)
            ScrollHorz(kAutoScrollStep);
        if (viewStart != before)
            SetCurrentTime(now + viewStart - before);
        return;
    }
    if (capturedHeader == kWorkStart || capturedHeader == kWorkEnd || capturedHeader == kWorkBar) {
        // Beyond the band the view scrolls, and the part goes with it.
        const GridRect work = g.workBand.Inflated(kMargin, 0);
        const int step = cursor.x() < work.left ? -kAutoScrollStep : cursor.x() >= work.right ? kAutoScrollStep : 0;
        if (step != 0 && ScrollHorz(step))
            MoveWorkArea(capturedHeader, step * GetWorkDragScale());
        return;
    }
    if (draggedKey || barDragMode != -1) {
        bool scrolled = false;
        if (cursor.x() < band.left)
            scrolled = ScrollHorz(-kAutoScrollStep);
        else if (cursor.x() >= band.right)
            scrolled = ScrollHorz(kAutoScrollStep);
        if (scrolled)
            OnCellDrag(cursor.x() - GetColumn(kColumnTime).x, 0);
        return;
    }
    CGridPatternWnd::OnRepeatTimer();
}

// The band above the rows.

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
        if (wanted == zoom)
            return;
        const double now = timeline->GetTime();
        const double c = now >= viewStart && now <= viewEnd ? now : (viewStart + viewEnd) / 2;
        const double span = duration / wanted;
        double start = std::max(0.0, c - span / 2);
        double end = start + span;
        if (end > duration) {
            end = duration;
            start = end - span;
        }
        zoom = wanted;
        viewEnd = end;
        SetViewFrom(start);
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

// The keyboard.

void CTrackWnd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete)
        DeleteSelectedKeysAsStep();
    else if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier))
        SelectAll(event->modifiers() & Qt::ShiftModifier);
    CGridPatternWnd::keyPressEvent(event);
}

}  // namespace Zuverida
