#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace Zuverida {

class CDoruvEmitter;
class CParticleSystemLib;
struct CLODs;

/// One way of showing an effect at a level of detail: a run of its parts, perhaps with changed curves.
struct LOD_VARIANT_API {
    float fadeLength = 0;  ///< seconds
    int firstChild = 0;
    int childCount = 0;
    /// For each part that is shown, the definition whose curves it runs on; null or missing for its own.
    std::vector<std::shared_ptr<CParticleSystemLib>> definitions;

    bool Shows(int child) const { return child >= firstChild && child < firstChild + childCount; }
};

struct LodLevel {
    float distance = 0;  ///< the level applies from here on
    std::vector<LOD_VARIANT_API> variants;
};

/// The levels of detail of an effect in terms of its parts. The base parts come first; the others only stand in for
/// them. Level 0 shows the base parts as they are, and every level has a variant. Duplicates of an effect share it.
struct LOD_TABLE {
    /// Leaves out the variants that name an item which is not a part of `group`. Keeps no link to `lods`.
    static LOD_TABLE Build(const CDoruvEmitter& group, const CLODs& lods);

    /// The farthest level that the distance has reached, unless one is forced.
    int ChooseLevel(float distance, std::optional<int> forced = std::nullopt) const;
    /// Draws one from a fresh seed, if there is a choice.
    int ChooseVariant(int level) const;

    std::vector<LodLevel> levels;
};

}  // namespace Zuverida
