#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Zuverida {

class Archive;

/// A quantity of each particle that a shader can read.
enum class ParticleInput : std::int32_t {
    Unset = -1,
    None,
    Random,
    Life,
    Width,
    Height,
    Orientation,
    Velocity,
    AngularVelocity,
    Direction,
    FullDirection,
    Weight,
    Spin,
    X,
    Y,
    Z,
    Distance,
    User,  ///< A variable of the particle type, by name.
};

/// A shader's reference to a per-particle input.
struct SHADER_INPUT {
    ParticleInput input = ParticleInput::Unset;
    std::string userName;  ///< For ParticleInput::User.

    /// A code that we do not know is read as no input.
    void Serialize(Archive& archive);
    bool operator==(const SHADER_INPUT&) const = default;
};

/// What the per-particle inputs are called.
struct CUniform {
    /// The name in shader code; empty for no input.
    static std::string_view GetName(const SHADER_INPUT& reference);
    /// Keys of the language table. A user input has no label key: its name is its label.
    static std::string GetLabelKey(ParticleInput input);
    static std::string GetRemarkKey(ParticleInput input);
};

}  // namespace Zuverida
