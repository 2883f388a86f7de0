#pragma once

#include "engine/base/math.h"

namespace Zuverida {

class CDimension;

/// The radius with which a particle collides, times `scale`.
float GetParticleRadius(const CDimension& dimension, int particle, float scale);

/// Readies a newborn particle for the obstacles and magnets of its type. It may move the arrays of any pool.
void PrepareForContacts(CDimension& dimension, int particle);

/// Lets a particle that is about to move meet those obstacles and magnets, and carries out their actions. They may
/// shorten the displacement, and may move the arrays of any pool.
/// @return false when they have removed the particle.
bool MeetContacts(CDimension& dimension, int particle, VECTOR3& displacement);

}  // namespace Zuverida
