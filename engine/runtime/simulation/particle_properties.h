#pragma once

#include "engine/runtime/simulation/birth.h"

namespace Zuverida {

class CDimension;
enum class ParticleInput : std::int32_t;

/// A property as it acts now: the particle's own value times the type's curve at its age.
float GetParticleProperty(const CDimension& dimension, int particle, ParticleProperty property);
/// Makes a property act with this value now. Nothing happens while its curve is at 0.
void SetParticleProperty(CDimension& dimension, int particle, ParticleProperty property, float value);

/// Passes a property on from one particle to another, times `factor`. The swing passes on its side and its reach.
void PassOnProperty(CDimension& target, int heir, const CDimension& source, int particle, ParticleProperty property,
                    float factor);

/// What a shader variable takes from the particle that is being drawn.
/// @param variable for `User`, the number among the type's curve variables; 0 is the answer for one that is not there.
float GetParticleInput(const CDimension& dimension, int particle, ParticleInput input, int variable = 0);

}  // namespace Zuverida
