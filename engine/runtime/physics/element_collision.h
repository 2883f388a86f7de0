#pragma once

#include "engine/runtime/physics/obstacle_elements.h"

namespace Zuverida {

/// The first touch of a particle with one element that is given in world coordinates.
/// A segment may nudge the end of the sweep's motion (see `SegmentElement::IntersectMotion`).
std::optional<SurfaceHit> SweepAgainst(const SegmentElement& segment, ParticleSweep& sweep);
std::optional<SurfaceHit> SweepAgainst(const TriangleElement& triangle, ParticleSweep& sweep);

/// The first touch with the rim of a circle or sphere, from outside or inside.
std::optional<SurfaceHit> SweepAgainstRound(const VECTOR3& centre, float radius, bool is3d, const ParticleSweep& sweep);

}  // namespace Zuverida
