#pragma once

#include <cstdint>
#include <functional>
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

    /// The text of a key in the user's language; the program that shows the texts supplies it.
    using TextLookup = std::function<std::string(std::string_view key)>;
    /// What a list of inputs shows for the entry: the user name of a user input, else the input's text.
    static std::string GetLabel(const SHADER_INPUT& entry, const TextLookup& text);
    /// What the input gives the shader, one text for every user input.
    static std::string GetRemark(ParticleInput input, const TextLookup& text);
};

}  // namespace Zuverida
