#include "engine/graphics/materials/layer_groups.h"

#include "engine/graphics/materials/material_composition.h"

#include <algorithm>
#include <map>

namespace Zuverida {

namespace {

constexpr int kNoGroup = CTrackMaterial::kNoGroup;

}  // namespace

LayerGroups::LayerGroups(CTimelineMaterial& composition, LayerGrouping kind)
    : grouping(kind), layers(composition.GetLayers())
{
    std::ranges::copy_if(layers, std::back_inserter(selection), &CTrackMaterial::selected);
}

int LayerGroups::CountMembers(int group) const
{
    return static_cast<int>(
        std::ranges::count_if(layers, [&](const CTrackMaterial* layer) { return layer->GetGroup(grouping) == group; }));
}

int LayerGroups::GetNextGroupNumber() const
{
    int highest = kNoGroup;
    for (const CTrackMaterial* layer : layers)
        highest = std::max(highest, layer->GetGroup(grouping));
    return highest + 1;
}

bool LayerGroups::HasCommonGroup() const
{
    const int common = GetFirstSelectedGroup();
    return common != kNoGroup && std::ranges::all_of(selection, [&](const CTrackMaterial* layer) {
               return layer->GetGroup(grouping) == kNoGroup || layer->GetGroup(grouping) == common;
           });
}

void LayerGroups::Compact()
{
    std::map<int, std::vector<CTrackMaterial*>> membersByGroup;
    for (CTrackMaterial* layer : layers)
        membersByGroup[layer->GetGroup(grouping)].push_back(layer);
    membersByGroup.erase(kNoGroup);

    int nextNumber = 0;
    for (const auto& [group, members] : membersByGroup) {
        const int number = members.size() > 1 ? nextNumber++ : kNoGroup;
        for (CTrackMaterial* layer : members)
            layer->SetGroup(grouping, number);
    }
}

int LayerGroups::GetFirstSelectedGroup() const
{
    for (const CTrackMaterial* layer : selection) {
        if (layer->GetGroup(grouping) != kNoGroup)
            return layer->GetGroup(grouping);
    }
    return kNoGroup;
}

void LayerGroups::MoveSelectionTo(int group)
{
    for (CTrackMaterial* layer : selection)
        layer->SetGroup(grouping, group);
}

void CompactGroups(CTimelineMaterial& composition)
{
    LayerGroups(composition, LayerGrouping::Multitexture).Compact();
    LayerGroups(composition, LayerGrouping::Coordinates).Compact();
}

}  // namespace Zuverida
