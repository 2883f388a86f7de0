#include "editor/timeline/track_window.h"

#include "editor/grid/grid_valuer.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/key_captions.h"
#include "editor/timeline/track_valuers.h"
#include "engine/curves/keys/property_kinds.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/track_kinds.h"

namespace Zuverida {

void CTrackWnd::ResetRowState()
{
    EndKeyDrag();
    loopEndKeys = nullptr;
    EndBarDrag();
    lastPressedKey = nullptr;
    if (IsEditing())
        GetEditor().Commit(false);
    SetEditedValuer(nullptr);
    DeleteAllRows();
}

void CTrackWnd::MatchEmitterOrder(std::span<const std::string> children, bool keepFirst)
{
    // The rows follow only when they are the tracks' own.
    const bool rowsFollow = GetRowCount() == timeline->GetTrackCount();
    bool moved = false;
    timeline->MatchEmitterOrder(children, keepFirst, [&](int first, int second) {
        if (rowsFollow)
            SwapRows(first, second);
        moved = true;
    });
    if (!moved)
        return;
    if (!rowsFollow) {
        CTimeline* shown = timeline;
        SetTimeline(nullptr);
        SetTimeline(shown);
    }
    RecalcLayout();
    update();
}

void CTrackWnd::SetTimeline(CTimeline* shown)
{
    if (!shown)
        shown = &ownTimeline;
    if (shown == timeline && GetRowCount() == timeline->GetTrackCount())
        return;
    ResetRowState();
    timeline = shown;
    frameValuer->SetRange({ValueKind::TimeFrames, 0, 100000, GetFrameTime()});
    // A timeline is shown from its start, the whole of it.
    ResetView();
    for (int i = 0; i < timeline->GetTrackCount(); ++i)
        AddTrackRow(timeline->GetTrack(i), i, false);
    UpdateViewEnd();
    RecalcLayout();
    Q_EMIT TimelineShown();
}

TrackRow* CTrackWnd::AddTrackRow(CTrack& track, int index, bool insert)
{
    if (index < 0)
        index = timeline->GetTrackCount();
    if (insert)
        timeline->AddTrack(track, index);
    auto owned = std::make_unique<TrackRow>();
    owned->kind = kTrackRow;
    owned->data = &track;
    owned->track = &track;
    TrackRow& row = *static_cast<TrackRow*>(InsertRow(std::move(owned), index));

    const auto addValuer = [&](int column, std::unique_ptr<CValuerTrackWnd> valuer) {
        auto cell = std::make_unique<CElementValuer>(std::move(valuer));
        cell->SetCell(FindColumnById(column), &row);
        cell->modelBound = true;
        cell->SetPosition(6, (GetRowHeight() - QFontMetrics(font()).height()) / 2);
        return static_cast<CElementValuer*>(&InsertElement(std::move(cell)));
    };
    row.in = addValuer(kColumnIn, MakeInValuer(*this, track));
    row.out = addValuer(kColumnOut, MakeOutValuer(*this, track));
    row.duration = addValuer(kColumnDuration, MakeDurationValuer(*this, track));
    row.stretch = addValuer(kColumnStretch, MakeStretchValuer(*this, track));
    CValuerElement& stretch = row.stretch->GetValuer();
    stretch.onClick = [this, &track, &stretch] { OpenStretchDialog(track, stretch); };

    if (track.GetType() == TrackType::Emitter)
        FillDiagramGroups(static_cast<CTrackEmitter&>(track), diagramSource);
    CPossibilityList& tree = track.GetPropertyTree();
    for (int i = 0; i < tree.GetChildCount(); ++i)
        if (auto* group = dynamic_cast<CPossibility*>(&tree.GetChild(i)))
            AddGroupRows(*group, &row, -1);
    if (itemDiagrams && index == 0 && track.GetType() != TrackType::Emitter)
        AddGroupRows(static_cast<CPossibility&>(itemDiagrams->GetChild(0)), &row, -1);
    InitTrackRow(row, track);
    return &row;
}

bool CTrackWnd::SetItemDiagrams(CParticleSystemLib* emitter)
{
    if (!itemDiagrams) {
        if (!emitter)
            return false;
        itemDiagrams = std::make_unique<CPossibilityList>();
        itemDiagrams->Insert(std::make_unique<CPossibilitySpecialEffect>());
    }
    auto& effects = static_cast<CPossibility&>(itemDiagrams->GetChild(0));
    if (DiagramGroupsShow(effects, emitter))
        return false;
    // The rows point to the groups that go.
    ResetRowState();
    if (emitter)
        FillDiagramGroups(effects, emitter);
    else
        itemDiagrams.reset();
    return true;
}

void CTrackWnd::AddGroupRows(CPossibility& group, GRID_ROW* parent, int index)
{
    GRID_ROW* groupRow = nullptr;
    if (group.HasRow()) {
        groupRow = parent->InsertChild(index);
        groupRow->kind = kGroupRow;
        groupRow->data = &group;
    }
    for (int i = 0; i < group.GetChildCount(); ++i) {
        CNode& child = group.GetChild(i);
        if (auto* inner = dynamic_cast<CPossibility*>(&child))
            AddGroupRows(*inner, groupRow ? groupRow : parent, -1);
        else if (auto* property = dynamic_cast<CProperty*>(&child))
            AddPropertyRows(*property, group, parent, groupRow, index);
    }
}

void CTrackWnd::AddPropertyRows(CProperty& property, CPossibility&, GRID_ROW* parent, GRID_ROW* groupRow, int index)
{
    GRID_ROW* propertyRow = groupRow ? groupRow->InsertChild() : parent->InsertChild(index);
    propertyRow->kind = kPropertyRow;
    propertyRow->data = &property;
    CTrack& track = *property.GetTrack();
    std::vector<CKeyArray*> arrays = property.GetKeyArrays();
    // A camera's angle of view follows its turn, after its target and position.
    if (track.GetType() == TrackType::Camera && &property == &track.GetTransform() && arrays.size() >= 4)
        std::swap(arrays[2], arrays[3]);
    for (CKeyArray* keys : arrays) {
        if (&property == &track.GetTransform())
            keys->keyable = IsKeyRowUsed(track, *keys);
        auto row = std::make_unique<KeyArrayRow>(*this, track, property, *keys);
        auto* added = static_cast<KeyArrayRow*>(propertyRow->InsertChild(-1, std::move(row)));
        added->CreateEditors();
    }
}

void CTrackWnd::InitTrackRow(TrackRow& row, CTrack& track)
{
    // A window with a header band shows every row as it is.
    if (HasHeader())
        return;
    row.SetExpanded(compactMode || track.expanded);
    // The transform's own row and its anchor keys stay hidden: position, scale, rotation and opacity show directly
    // under the track. So does the row of a path, whose keys show under the track.
    const CKeyArray* pathKeys = track.GetPathKeys();
    for (int i = 0; i < row.GetChildCount(); ++i) {
        GRID_ROW* child = row.GetChild(i);
        const bool transform = child->data == &track.GetTransform();
        const bool path = pathKeys && child->kind == kPropertyRow && child->GetChildCount() > 0 &&
                          child->GetChild(0)->data == pathKeys;
        if (!transform && !path)
            continue;
        child->SetExpanded(true);
        child->shown = false;
        child->followsParent = false;
        // A camera's anchor is the point it looks at, and shows.
        const bool showsAnchor = track.GetType() == TrackType::Camera;
        if (transform && !showsAnchor && child->GetChildCount() > 0) {
            child->GetChild(0)->shown = false;
            child->GetChild(0)->followsParent = false;
        }
        for (int k = transform && !showsAnchor ? 1 : 0; k < child->GetChildCount(); ++k)
            child->GetChild(k)->shown = row.expanded;
        // Of the tracks shown here, only an item's own and a camera's (where it is the aspect ratio) show their fifth
        // row; the others hide their opacity row, and keep what its keys hold as it is. A row whose keys the track
        // does not use goes as well.
        const bool hasOpacity = track.GetType() == TrackType::Empty || track.GetType() == TrackType::Camera;
        for (int k = 0; transform && k < child->GetChildCount(); ++k) {
            GRID_ROW* keys = child->GetChild(k);
            if (keys->kind != kKeyArrayRow)
                continue;
            const CKeyArray& array = static_cast<KeyArrayRow*>(keys)->GetKeys();
            if ((!hasOpacity && array.GetKind() == KeyKind::Opacity) || !IsKeyRowShown(track, array)) {
                keys->shown = false;
                keys->followsParent = false;
            }
        }
    }
    SetScrollY(compactMode ? GetRowHeight() : 0);
}

void CTrackWnd::SetCompactMode(bool on)
{
    if (on == compactMode)
        return;
    compactMode = on;
    // Rows that cannot scroll need no bar.
    SetStyle(on ? GetStyle() & ~kVertScrollBar : GetStyle() | kVertScrollBar);
    for (int i = 0; i < GetRowCount(); ++i)
        InitTrackRow(*GetRow(i), GetTrack(i));
    RecalcLayout();
    update();
}

ELEMENT* CTrackWnd::GetCellElement(int columnId, const GRID_ROW& row, int x, int y, GridRect* rect) const
{
    ELEMENT* found = nullptr;
    if (row.kind == kTrackRow) {
        const auto& track = static_cast<const TrackRow&>(row);
        CElementValuer* const cells[] = {track.in, track.out, track.duration, track.stretch};
        if (columnId >= kColumnIn && columnId <= kColumnStretch)
            found = cells[columnId - kColumnIn];
    } else if (row.kind == kKeyArrayRow && columnId == kColumnParent) {
        for (CElementValuer* editor : static_cast<const KeyArrayRow&>(row).GetEditors())
            if (editor->IsVisible() && editor->GetRect().Contains(x, y))
                found = editor;
    }
    if (found && rect)
        *rect = found->GetRect();
    return found;
}

void CTrackWnd::ForEachKeyRow(const std::function<void(int, KeyArrayRow&)>& visit)
{
    for (int i = 0; i < GetRowCount(); ++i) {
        GRID_ROW* top = GetTopRow(i);
        for (GRID_ROW* row = top; row; row = GRID_ROW::Next(row, top, false))
            if (row->kind == kKeyArrayRow)
                visit(i, static_cast<KeyArrayRow&>(*row));
    }
}

}  // namespace Zuverida
