#pragma once

#include "library/shadergen/group_plan.h"

namespace Zuverida {

/// Gives the layers of one technique after another their texture slots and their texture coordinates.
class LayerPlanner {
public:
    LayerPlanner(const TechniqueGroup& group, GroupPlan& plan) : group(group), plan(plan) {}

    /// False when the technique samples more layers than its pass has, or the group is now beyond a limit.
    /// @param firstOffset where the technique's coordinate sets start.
    bool Add(TechniquePlan& technique, int firstOffset);

    /// The kinds of coordinates that the group's vertices carry.
    int GetSourceCount() const { return static_cast<int>(sources.size()); }

private:
    int FindOrAddTexture(const CTrackMaterial& layer, const CMaterialLink& link);
    void AddSources(const TechniquePlan& technique);

    const TechniqueGroup& group;
    GroupPlan& plan;
    std::vector<const CTrackMaterial*> sources;
};

}  // namespace Zuverida
