#pragma once

#include "engine/curves/keys/path_cache.h"
#include "engine/runtime/physics/collision_info.h"
#include "engine/runtime/state/birth_zone.h"
#include "engine/runtime/state/polyline_strip.h"
#include "engine/runtime/state/quad.h"
#include "engine/runtime/state/strip_line.h"

#include <vector>

namespace Zuverida {

/// The working state of the simulation that all parts of one effect share. The top emitter owns it; nothing in it has
/// to survive a saved state.
struct Context {
    /// The zone that newborn particles must lie in.
    BirthZone birthZone;
    TRACK_PATH_CACHE pathCache;
    COLLISION_INFO collision;
    /// The trail or beam that is being drawn.
    StripLine stripLine;
    std::vector<SideNormal> sideNormals;
    /// Scratch for the bounding box.
    std::vector<StripQuad> measuredStrips;
};

}  // namespace Zuverida
