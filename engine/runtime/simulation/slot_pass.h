#pragma once

// The step of a type's plain particles in the order of their slots, eight at a time in the lanes of AVX2.

#include "engine/runtime/simulation/motion.h"

namespace Zuverida {

class CDimension;

/// Whether a type's step can go over the slots: at least seven in eight of its particles were plain in the last
/// step, none has been born in this one yet, this processor has AVX2, links to stored views have the bits that the
/// lanes read, and the living fill most of the slots below the high-water mark.
bool GoesOverSlots(const CDimension& dimension);

/// `AdvanceParticles` for a plain type whose step goes over the slots: the plain particles first, in the order of their
/// slots, then the others in the order of the list, which the survivors keep.
void AdvanceOverSlots(CDimension& dimension, ParticleStep step, bool atEmissionPoint);

}  // namespace Zuverida
