#pragma once

namespace Zuverida {

/// The properties that a host can read and write, and that a particle can inherit, in the order of their numbers.
enum class ParticleProperty {
    Angle,
    Size,
    Velocity,
    Weight,
    Spin,
    AngularVelocity,
    MotionRand,
    Visibility,
    Last = Visibility
};

struct InheritedProperty {
    ParticleProperty property = ParticleProperty::Angle;
    float factor = 1;  ///< added for the angle
};

}  // namespace Zuverida
