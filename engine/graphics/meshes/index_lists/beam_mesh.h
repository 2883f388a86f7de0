#pragma once

#include "engine/base/math.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Zuverida {

// What `CMeshParticle::BuildFromBeam` needs to know of a beam. Everything is borrowed.

/// One ribbon: its two edges, point by point.
struct BeamMeshStrip {
    std::span<const VECTOR3> left;
    std::span<const VECTOR3> right;
};

/// One dash of a path, with its size and texture length applied. Its strips cross each other along it.
struct BeamMeshSegment {
    std::span<const BeamMeshStrip> strips;
    /// One for each point; all strips share them.
    std::span<const VECTOR2> leftTexCoords;
    std::span<const VECTOR2> rightTexCoords;
};

/// Which of a beam's paths a particle shows.
struct BeamSlotSettings {
    /// Off: every particle shows the first path of the table.
    bool select = false;
    int pathsPerParticle = 1;
    /// How often a particle goes on to the next paths, per second.
    float rate = 0;
};

struct BeamMeshSource {
    static constexpr std::uint8_t kFirstSlotOnly[] = {0};

    /// The segments of the path in a slot. They must stay valid until the next call.
    std::function<std::span<const BeamMeshSegment>(int slot)> getPath;
    /// The slots to choose from.
    std::span<const std::uint8_t> slotTable = kFirstSlotOnly;
    BeamSlotSettings slotSettings;
    int particleIndex = 0;
    /// Milliseconds.
    int particleAge = 0;

    /// How far the texture has scrolled along the beam, and the length over which it repeats.
    float scrollDistance = 0;
    float textureLength = 1;
};

}  // namespace Zuverida
