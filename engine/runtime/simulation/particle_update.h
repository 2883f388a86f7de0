#pragma once

#include "engine/runtime/simulation/motion.h"

namespace Zuverida {

class CDimension;

/// Advances every particle of a type's living list; the survivors go to the list that is being built.
/// @param atEmissionPoint the step reaches an emission point, which sets held particles free.
void AdvanceParticles(CDimension& dimension, ParticleStep step, bool atEmissionPoint);

/// The same for one particle. @return whether it is still alive.
bool UpdateParticle(CDimension& dimension, int particle, ParticleStep step, bool atEmissionPoint);

/// Ends a particle's life, with its death event unless an action destroyed it. It must not be on the list being built.
void RemoveParticle(CDimension& dimension, int particle);

}  // namespace Zuverida
