#pragma once

#include "engine/graphics/materials/material_layer.h"

namespace Zuverida {

/// The editor's commands on one kind of layer group. Most act on the selected layers.
/// After a change the composition's layer tables are out of date.
class LayerGroups {
public:
    LayerGroups(CTimelineMaterial& composition, LayerGrouping kind);

    int CountMembers(int group) const;
    /// One above the highest in use.
    int GetNextGroupNumber() const;

    bool AnySelected() const { return !selection.empty(); }
    bool AnyGrouped() const { return GetFirstSelectedGroup() != CTrackMaterial::kNoGroup; }
    /// Several layers are selected, and none has a group.
    bool CanGroup() const { return selection.size() > 1 && !AnyGrouped(); }
    /// Some selected layers have a group, and all the same one.
    bool HasCommonGroup() const;

    void GroupSelection() { MoveSelectionTo(GetNextGroupNumber()); }
    void JoinFirstGroup() { MoveSelectionTo(GetFirstSelectedGroup()); }
    void Ungroup() { MoveSelectionTo(CTrackMaterial::kNoGroup); }
    /// Dissolves the groups of one layer, and numbers the others from 0 in their order.
    void Compact();

private:
    int GetFirstSelectedGroup() const;
    void MoveSelectionTo(int group);

    LayerGrouping grouping;
    std::vector<CTrackMaterial*> layers;
    std::vector<CTrackMaterial*> selection;
};

/// Compacts the groups of both kinds.
void CompactGroups(CTimelineMaterial& composition);

}  // namespace Zuverida
