#pragma once

#include "engine/base/math.h"

#include <optional>

namespace Zuverida {

class CDimension;
struct MAGNET_ATTACHED;

/// The one among the magnets of its type that a particle feels. There must be some.
const MAGNET_ATTACHED& GetMagnetOf(const CDimension& dimension, int particle);

/// Picks the point that draws a newborn particle of a type with magnets. It may move the arrays of any pool.
void BindToMagnet(CDimension& dimension, int particle);

/// Adds the pull of a particle's magnet and the push of its wind to the displacement of a step.
/// @return the point in the scene at which the magnet catches the particle, if it does. The displacement leads there.
std::optional<VECTOR3> ApplyForces(const CDimension& dimension, int particle, float seconds, VECTOR3& displacement);

}  // namespace Zuverida
