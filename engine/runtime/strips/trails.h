#pragma once

// What the simulation does to the trails of a running particles type. Displacements are in the particle's own space.

#include "engine/base/math.h"

#include <cstdint>

namespace Zuverida {

class CDimension;

/// Notes the lengths from which the trails are blended into the next step.
void SnapshotParticlePaths(CDimension& dimension);

/// Adds a particle's move to its trail, and pulls the trail in by as much as that time allows. Does nothing in no time.
void ExtendTrail(CDimension& dimension, int particle, std::uint32_t milliseconds, const VECTOR3& displacement);
/// Adds a move that takes no time and shows at once, such as the emitter's.
void DragTrail(CDimension& dimension, int particle, const VECTOR3& displacement);

// A pass over a type whose particles carry trails: the moves are collected, and then handed on in one walk over each
// attached type, however many parents there are.

void BeginCarryingTrails(CDimension& dimension);
/// Tells a particle's own trail, and those that it carries, of its move in a step.
void RecordTrailMove(CDimension& dimension, int particle, std::uint32_t milliseconds, const VECTOR3& displacement);
void ExtendAttachedTrails(CDimension& dimension);

}  // namespace Zuverida
