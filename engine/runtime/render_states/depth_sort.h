#pragma once

#include "engine/model/items/scene_item.h"

#include <span>
#include <vector>

namespace Zuverida {

// The camera modes are named for the particles that end up on top.
inline constexpr SortingMode kFarthestFirst = SortingMode::CameraNear;
inline constexpr SortingMode kNearestFirst = SortingMode::CameraFar;

constexpr bool IsCameraSort(SortingMode mode)
{
    return mode == kFarthestFirst || mode == kNearestFirst;
}

constexpr bool IsMixedSort(SortingMode mode)
{
    return mode == SortingMode::Mixed || mode == SortingMode::MixedInverse;
}

struct SortEntry {
    float key = 0;
    int item = 0;
};

/// Puts the largest magnitude first, in linear time. Keys are squared distances: their roots are cut to 16 bits, and
/// entries that are then equal keep their order. The keys are used up.
void RadixSort(std::span<SortEntry> entries, std::vector<SortEntry>& scratch);

/// Puts the smallest key first, in place and not stably; NaN counts as 0. It gives up, and leaves the entries partly
/// sorted, where its recursion would pass a depth of 100.
void SortParticlesByKey(std::span<SortEntry> entries);

}  // namespace Zuverida
