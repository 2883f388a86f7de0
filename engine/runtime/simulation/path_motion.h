#pragma once

// Particles that follow the keyed path of their type.

#include "engine/base/math.h"
#include "engine/runtime/simulation/motion.h"

#include <cstdint>
#include <optional>

namespace Zuverida {

class CDimension;

/// Whether the type has a path of two keys or more, and the particle has not left it.
bool IsOnPath(const CDimension& dimension, int particle);

/// The displacement of a particle that is on its path and has just aged by a step. Nothing when it leaves the path at
/// its end, to move freely from now on.
/// @param sample its place in the tables over its life.
std::optional<VECTOR3> FollowPath(CDimension& dimension, int particle, ParticleStep step, int sample);

/// Where the path leads from the particle's place on it; zero at its end.
VECTOR3 GetPathDirection(CDimension& dimension, int particle);

}  // namespace Zuverida
