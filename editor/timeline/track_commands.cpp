#include "editor/timeline/track_window.h"

#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/mask_outlines.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/time_stretch_dialog.h"
#include "editor/timeline/track_valuers.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/property_kinds.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/track.h"

namespace Zuverida {

void CTrackWnd::SetPlaying(bool on)
{
    if (sceneWindow)
        sceneWindow->GetPreview().SetPlaying(on);
}

CKey& CTrackWnd::AddKeyAtCurrentTime(CTrack& track, CKeyArray& keys)
{
    SetPlaying(false);
    if (auto* shapes = dynamic_cast<CKeyArrayMaskShape*>(&keys)) {
        // A new outline is the one shown at its frame, between two keys the morph of both.
        const int frame = track.GetTimeline().GetFrame(&keys);
        const FormRecord shown = GetMaskOutlineAt(*shapes, frame);
        auto& key = static_cast<CKeyMaskShape&>(track.AddKeyAtCurrentTime(keys));
        key.form.contours = shown.contours;
        key.form.curved = shown.curved;
        return key;
    }
    CKey& key = track.AddKeyAtCurrentTime(keys);
    auto* positions = dynamic_cast<CKeyArrayPosition*>(&keys);
    if (!sceneWindow || track.GetType() != TrackType::Camera || positions != &track.GetTransform().position)
        return key;
    // A key that splits a curve stays on it.
    const int index = keys.IndexOf(&key);
    if (positions->curved && index > 0 && index + 1 < keys.GetKeyCount())
        return key;
    const SceneView view = sceneWindow->GetView();
    if (view.is3d && !view.throughCamera)
        static_cast<CKeyPosition&>(key).value = KeyVector::From(view.eye);
    return key;
}

bool CTrackWnd::IsPlaying() const
{
    return sceneWindow && sceneWindow->GetPreview().IsPlaying();
}

void CTrackWnd::ToggleRepeat()
{
    bool& repeat = GetEditorOptions().repeat;
    repeat = !repeat;
    // Turned on while the scene holds at the end of play, playing goes on from the start.
    if (repeat && sceneWindow && sceneWindow->GetPreview().GetEndOfPlayHold())
        sceneWindow->Restart();
    update();
}

void CTrackWnd::ToggleExpanded(int index)
{
    CTrack& track = GetTrack(index);
    const bool expanded = !track.expanded;
    for (int i = 0; i < GetRowCount(); ++i) {
        CTrack& each = GetTrack(i);
        const bool affected = track.selected ? each.selected : i == index;
        if (affected && each.expanded != expanded) {
            each.expanded = expanded;
            GetRow(i)->SetExpanded(expanded);
        }
    }
    if (!track.selected) {
        track.expanded = expanded;
        GetRow(index)->SetExpanded(expanded);
    }
    RecalcLayout();
}

void CTrackWnd::DeselectAll()
{
    timeline->ClearSelection();
}

void CTrackWnd::SelectAll(bool deselect)
{
    if (deselect) {
        DeselectAll();
    } else {
        for (CTrack* track : timeline->GetTracks()) {
            if (track->locked)
                continue;
            track->selected = true;
            for (CProperty* property : track->GetPropertyTree().GetProperties())
                for (CKeyArray* keys : property->GetKeyArrays())
                    track->SelectAllKeys(*property, *keys);
        }
    }
    update();
}

bool CTrackWnd::DeleteSelectedKeys()
{
    bool removed = false;
    for (CTrack* track : timeline->GetTracks())
        for (CKeyArray* keys : track->GetPropertyTree().GetKeyArrays()) {
            bool any = false;
            for (int i = 0; i < keys->GetKeyCount(); ++i)
                any |= keys->GetKey(i).selected;
            if (any) {
                keys->DeleteSelected();
                removed = true;
            }
        }
    return removed;
}

bool CTrackWnd::DeleteSelectedKeysAsStep()
{
    document.BeginUndo();
    if (!DeleteSelectedKeys()) {
        document.CancelUndo();
        return false;
    }
    document.CommitUndo();
    update();
    return true;
}

void CTrackWnd::OpenStretchDialog(CTrack& track, CValuer& stretch)
{
    if (track.locked)
        return;
    CDialogTimeStretch dialog(track, GetFrameRateOf(), static_cast<CDialogTimeStretch::HoldMode>(holdMode), true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    holdMode = dialog.GetHoldMode();
    if (dialog.GetStretch() != stretch.GetValue())
        stretch.SetValue(dialog.GetStretch());
    update();
}

// Selection.

bool CTrackWnd::IsSelectedRow(int index) const
{
    return index >= 0 && index < timeline->GetTrackCount() && timeline->GetTrack(index).selected;
}

void CTrackWnd::SelectTrackByClick(int index, int keyFlags)
{
    const SelectMode mode = keyFlags & kCtrl    ? SelectMode::Toggle
                            : keyFlags & kShift ? SelectMode::Extend
                                                : SelectMode::Replace;
    timeline->SelectTrack(index, mode);
    update();
}

ELEMENT* CTrackWnd::NextEditTarget(ELEMENT* element)
{
    const auto* cell = dynamic_cast<CElementValuer*>(element);
    const auto* valuer = cell ? dynamic_cast<CValuerTrackWnd*>(&cell->GetValuer()) : nullptr;
    CTrack* track = valuer ? valuer->GetTrack() : nullptr;
    if (!track) {
        editTargetSelfGiven = !editTargetSelfGiven;
        return editTargetSelfGiven ? element : nullptr;
    }
    // This field and the fields of the selected tracks that follow it, in the order of the elements. A track that is
    // not selected keeps the change to itself, though there too it reaches the like arrays of its own.
    for (; editTargetPosition < GetElementCount(); ++editTargetPosition) {
        auto* other = dynamic_cast<CElementValuer*>(GetElement(editTargetPosition));
        auto* otherValuer = other ? dynamic_cast<CValuerTrackWnd*>(&other->GetValuer()) : nullptr;
        const CTrack* otherTrack = otherValuer ? otherValuer->GetTrack() : nullptr;
        if (!otherTrack || !(track->selected ? otherTrack->selected : otherTrack == track))
            continue;
        if (other != cell &&
            (!valuer->PassesChangeTo(*otherValuer) || other->column != cell->column || !other->IsVisibleAndEnabled()))
            continue;
        ++editTargetPosition;
        return other;
    }
    editTargetPosition = 0;
    return nullptr;
}

GridRect CTrackWnd::GetTypingRect(const ELEMENT& element, const GridRect& painted) const
{
    const int column = element.column ? FindColumnIndexById(element.column->id) : -1;
    if (!element.row || column < 0)
        return CGridPatternWnd::GetTypingRect(element, painted);
    const GridRect cell = GetCellRect(column, *element.row);
    return {painted.left, cell.top + 1, painted.right + 16, cell.bottom};
}

void CTrackWnd::BeginChange()
{
    document.BeginUndo();
}

void CTrackWnd::EndChange()
{
    document.CommitUndo();
}

void CTrackWnd::BeginRectSelection(const GridRect& start)
{
    if (rectMode < 2) {
        DeselectAll();
        rectMode = start.left < GetColumn(kColumnTime).x ? 1 : 0;
    }
    CGridPatternWnd::BeginRectSelection(start);
}

void CTrackWnd::StartKeyRectSelection(int mode, const GridRect& start)
{
    rectMode = mode;
    CGridPatternWnd::BeginRectSelection(start);
}

void CTrackWnd::EndRectSelection()
{
    CGridPatternWnd::EndRectSelection();
    rectMode = -1;
}

void CTrackWnd::SelectRowsInRect(const GridRect& rect)
{
    switch (rectMode) {
    case 1:
        DeselectAll();
        CGridPattern::SelectRowsInRect(rect);
        break;
    case 0:
        DeselectAll();
        HitTestKeys(rect, false);
        break;
    case 2:
    case 3:
        SweepKeyToggles(rect, rectMode == 3);
        break;
    default:
        break;
    }
    update();
}

void CTrackWnd::SelectRowInRect(int topRow, GRID_ROW& row)
{
    CTrack& track = GetTrack(topRow);
    if (track.locked)
        return;
    track.selected = true;
    if (row.kind == kKeyArrayRow) {
        auto& keyRow = static_cast<KeyArrayRow&>(row);
        track.SelectAllKeys(keyRow.GetProperty(), keyRow.GetKeys());
    }
}

CKey* CTrackWnd::HitTestKeys(const GridRect& rect, bool single)
{
    SetLastPressedKey(nullptr, nullptr);
    const auto offer = [&](bool first) {
        for (int i = 0; i < GetRowCount(); ++i) {
            if (GetTrack(i).locked)
                continue;
            CKey* found = nullptr;
            ForEachVisibleRow(GetTopRow(i), [&](GRID_ROW* row) {
                if (found || row->kind != kKeyArrayRow)
                    return;
                const GridRect band{GetTimeOrigin(), row->y, GetTimeRight(), row->y + GetRowHeight()};
                auto& keyRow = static_cast<KeyArrayRow&>(*row);
                if ((found = keyRow.HitTestKey(&rect, true, first, band)))
                    SetLastPressedKey(found, &keyRow);
            });
            if (found)
                return found;
        }
        return static_cast<CKey*>(nullptr);
    };
    if (CKey* found = offer(single))
        return found;
    // A single key looked for and missed: the rectangle goes to every array again, which leaves none selected.
    if (single)
        offer(false);
    return nullptr;
}

void CTrackWnd::SweepKeyToggles(const GridRect& rect, bool remove)
{
    const GRID_COLUMN& number = GetColumn(kColumnNumber);
    bool changed = false;
    for (int i = 0; i < GetRowCount(); ++i)
        ForEachVisibleRow(GetTopRow(i), [&](GRID_ROW* row) {
            if (row->kind != kKeyArrayRow)
                return;
            auto& keyRow = static_cast<KeyArrayRow&>(*row);
            CKeyArray& keys = keyRow.GetKeys();
            const GridRect toggle =
                KeyArrayRow::GetToggleRect({number.x, row->y, number.x + number.width, row->y + GetRowHeight()});
            const bool meets = rect.left <= toggle.right && toggle.left <= rect.right && rect.top <= toggle.bottom &&
                               toggle.top <= rect.bottom;
            if (!meets || !keys.keyable)
                return;
            if (remove && keys.HasKeys()) {
                if (!changed)
                    document.BeginUndo();
                changed = true;
                while (keys.HasKeys())
                    keys.DeleteKey(0);
            } else if (!remove && !keys.HasKeys()) {
                if (!changed)
                    document.BeginUndo();
                changed = true;
                AddKeyAtCurrentTime(keyRow.GetTrack(), keys);
            }
        });
    if (changed)
        document.CommitUndo();
}

}  // namespace Zuverida
