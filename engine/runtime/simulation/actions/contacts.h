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
/// @param seconds the length of the step.
/// @param sample the particle's place in the tables over its life.
/// @return false when they have removed the particle.
bool MeetContacts(CDimension& dimension, int particle, VECTOR3& displacement, float seconds, int sample);

}  // namespace Zuverida
