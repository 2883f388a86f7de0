#pragma once

#include "engine/runtime/simulation/birth.h"

#include <string_view>

namespace Zuverida {

class CDimension;

/// A property as it acts now: the particle's own value times the type's curve at its age.
float GetParticleProperty(const CDimension& dimension, int particle, ParticleProperty property);
/// Makes a property act with this value now. Nothing happens while its curve is at 0.
void SetParticleProperty(CDimension& dimension, int particle, ParticleProperty property, float value);

/// What a shader variable can take from the particle that is being drawn.
enum class ShaderProperty {
    None,
    Random,
    Life,
    Width,
    Height,
    Orientation,
    Velocity,
    AngularVelocity,
    Direction,
    VerticalDirection,
    Weight,
    Spin,
    X,
    Y,
    Z,
    Distance,
    User,
    Last = User,
};

/// The name under which a property is listed, such as "p_life"; empty for none.
std::string_view GetShaderPropertyName(ShaderProperty property);

/// @param variable for `User`, the number among the type's curve variables; 0 is the answer for one that is not there.
float GetShaderProperty(const CDimension& dimension, int particle, ShaderProperty property, int variable = 0);

}  // namespace Zuverida
