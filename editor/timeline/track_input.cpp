#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/diagram_groups.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/track_window.h"
#include "editor/widgets/label_colours.h"
#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/track.h"

#include <QMenu>

#include <QCursor>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

constexpr int kAutoScrollStep = 30;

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
        if (row->kind == kPropertyRow) {
            if (PressProperty(*row, cell.left + localX, cell.top + localY, keyFlags)) {
                update();
                return 0;
            }
        } else if (columnId == kColumnName &&
                   GetTreeRowParts(*row).expander.Contains(cell.left + localX, cell.top + localY)) {
            // A group opens and closes by its expander alone.
            row->SetExpanded(!row->expanded);
            RecalcLayout();
            return 0;
        }
    } else if (row->kind == kKeyArrayRow) {
        if (track.locked)
            return 0;
        // A locked property's keys only refuse to be selected, which the row sees to.
        auto& keyRow = static_cast<KeyArrayRow&>(*row);
        const GridRect cell = GetCellRect(column, *row);
        const bool changed = keyRow.OnMouse(localX, localY, columnId, cell, keyFlags, consumed, noDrag);
        if (consumed)
            CaptureCell(column, topRow, row);
        if (changed)
            update();
    }
    if (!consumed && !(keyFlags & (kShift | kCtrl)))
        DeselectAll();
    update();
    return consumed || noDrag ? 0 : 1;
}

bool CTrackWnd::PressProperty(GRID_ROW& row, int x, int y, int keyFlags)
{
    auto& property = *static_cast<CProperty*>(row.data);
    CTrack& track = *property.GetTrack();
    const TreeRowParts parts = GetTreeRowParts(row);
    // The rows of the selected siblings go with a selected property's own.
    const auto forSiblings = [&](auto change) {
        GRID_ROW* parent = row.parent;
        for (int i = 0; parent && i < parent->GetChildCount(); ++i) {
            GRID_ROW* sibling = parent->GetChild(i);
            auto* other = sibling->kind == kPropertyRow ? static_cast<CProperty*>(sibling->data) : nullptr;
            if (other && (property.selected ? other->selected : other == &property))
                change(*sibling, *other);
        }
        if (!property.selected || !parent)
            change(row, property);
    };
    if (parts.expander.Contains(x, y)) {
        const bool expanded = !row.expanded;
        forSiblings([&](GRID_ROW& each, CProperty&) { each.SetExpanded(expanded); });
        RecalcLayout();
        return true;
    }
    if (track.locked)
        return false;
    if (property.IsSelectable() && !property.IsLocked() && parts.name.Contains(x, y)) {
        const SelectMode mode = keyFlags & kCtrl    ? SelectMode::Toggle
                                : keyFlags & kShift ? SelectMode::Extend
                                                    : SelectMode::Replace;
        track.SelectProperty(property, mode);
        return true;
    }
    if (property.HasLockBox() && parts.lockBox.Contains(x, y)) {
        const bool locked = !property.IsLocked();
        forSiblings([&](GRID_ROW&, CProperty& each) { each.SetLocked(locked); });
        return true;
    }
    if (auto* mask = dynamic_cast<CPropertyMask*>(&property)) {
        if (parts.modeSelector.Contains(x, y)) {
            ChooseMaskType(*mask, parts.modeSelector);
            return true;
        }
        if (parts.invertedBox.Contains(x, y)) {
            const bool inverted = !mask->inverted;
            forSiblings([&](GRID_ROW&, CProperty& each) {
                if (auto* other = dynamic_cast<CPropertyMask*>(&each))
                    other->inverted = inverted;
            });
            return true;
        }
    }
    if (parts.reset.Contains(x, y)) {
        // Each array's first two values go back to the neutral ones.
        const UndoScope scope(document);
        for (int i = 0; i < row.GetChildCount(); ++i) {
            GRID_ROW* child = row.GetChild(i);
            if (child->kind != kKeyArrayRow)
                continue;
            auto& keyRow = static_cast<KeyArrayRow&>(*child);
            const KeyVector neutral = keyRow.GetKeys().GetNeutral();
            const std::vector<CElementValuer*>& editors = keyRow.GetEditors();
            for (std::size_t e = 0; e < std::min<std::size_t>(editors.size(), 2); ++e)
                editors[e]->GetValuer().SetValue(e == 0 ? neutral.x : neutral.y);
        }
        return true;
    }
    return false;
}

void CTrackWnd::ChooseMaskType(CPropertyMask& mask, const GridRect& selector)
{
    update();
    QMenu menu(this);
    for (int kind = 0; kind <= static_cast<int>(MaskType::Last); ++kind) {
        QAction* action = menu.addAction(Text(GetMaskTypeName(static_cast<MaskType>(kind))));
        action->setData(kind);
        action->setCheckable(true);
        action->setChecked(kind == static_cast<int>(mask.maskType));
    }
    const QAction* chosen = menu.exec(mapToGlobal(QPoint(selector.left, selector.bottom + 1)));
    if (!chosen)
        return;
    const auto type = static_cast<MaskType>(chosen->data().toInt());
    const UndoScope scope(document);
    CPossibility* group = mask.GetOwner();
    for (int i = 0; group && i < group->GetChildCount(); ++i) {
        auto* other = dynamic_cast<CPropertyMask*>(&group->GetChild(i));
        if (other && (mask.selected ? other->selected : other == &mask))
            other->maskType = type;
    }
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
                    if (locked)
                        ReleaseCurrentPossibility(*each);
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
        // The menu leaves the selection as it is: it gives the parent to every selected track when this one is
        // among them, else to this one alone.
        const TrackType type = track.GetType();
        if (type == TrackType::Empty || type == TrackType::Material || type == TrackType::Obstacle ||
            type == TrackType::Wind || type == TrackType::Camera)
            SelectTrackByClick(topRow, keyFlags);
        else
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

// Drags.

void CTrackWnd::BeginKeyDrag(double grabTime, int grabFrame, CKey& key)
{
    draggedKey = &key;
    keyGrabTime = grabTime;
    keyGrabFrame = grabFrame;
}

void CTrackWnd::EndKeyDrag()
{
    draggedKey = nullptr;
}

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

void CTrackWnd::BeginLoopEndDrag(CTrack& track, CKeyArray& keys, int grabOffset)
{
    loopEndTrack = &track;
    loopEndKeys = &keys;
    loopEndGrab = grabOffset;
    StartRepeatTimer(true, 50);
}

void CTrackWnd::DragLoopEnd(int dx)
{
    const auto [least, greatest] = GetLoopPeriodLimits(*loopEndTrack, *loopEndKeys);
    const double period = std::clamp(TimeAtX(dx - loopEndGrab), least, std::max(least, greatest));
    if (period == loopEndKeys->loopPeriod)
        return;
    document.BeginUndo();
    SetLoopPeriod(*loopEndTrack, *loopEndKeys, period);
    update();
}

std::pair<double, double> CTrackWnd::GetLoopPeriodLimits(const CTrack& track, const CKeyArray& keys) const
{
    // The transform's arrays repeat over as long as the current time may run; any other within the track's content.
    switch (keys.GetKind()) {
    case KeyKind::Anchor:
    case KeyKind::Position:
    case KeyKind::Scale:
    case KeyKind::Rotation:
        return {kLeastLoopPeriod, GetLatestFrameTime()};
    default:
        return {kLeastLoopPeriod, track.offset + track.GetDuration()};
    }
}

void CTrackWnd::SetLoopPeriod(CTrack&, CKeyArray& keys, double seconds)
{
    keys.loopPeriod = seconds;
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
    if (loopEndKeys)
        StopRepeatTimer();
    loopEndKeys = nullptr;
    loopEndTrack = nullptr;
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
    if (draggedKey || barDragMode != -1 || loopEndKeys) {
        bool scrolled = false;
        if (cursor.x() < band.left)
            scrolled = ScrollHorz(-kAutoScrollStep);
        else if (cursor.x() >= band.right)
            scrolled = ScrollHorz(kAutoScrollStep);
        if (!scrolled)
            return;
        if (loopEndKeys)
            DragLoopEnd(cursor.x() - GetColumn(kColumnTime).x);
        else
            OnCellDrag(cursor.x() - GetColumn(kColumnTime).x, 0);
        return;
    }
    CGridPatternWnd::OnRepeatTimer();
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
