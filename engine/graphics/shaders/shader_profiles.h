#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zuverida {

class Archive;

enum class ShaderStage : std::int32_t {
    Vertex,
    Pixel,
};

enum class ShaderLanguage : std::int32_t {
    Hlsl,
    Glsl,
    Cg,
    Last = Cg,
};

/// The profile of a new shader: HLSL.
inline constexpr std::int32_t kDefaultShaderProfile = 1;

/// A language that shader code can be written in.
struct SHADER_PROFILE {
    std::int32_t identifier = 0;
    std::string name;
    ShaderLanguage language = ShaderLanguage::Hlsl;
    std::string options;  ///< Switches for a converter, or "vertex target | pixel target".

    void Serialize(Archive& archive);
    bool operator==(const SHADER_PROFILE&) const = default;
};

/// A list of profiles.
struct CManagerProfile {
    std::vector<SHADER_PROFILE> profiles;

    /// The built-in list.
    static const CManagerProfile& GetProfiles();

    /// -1 when no profile has that identifier.
    int FindIndex(std::int32_t identifier) const;
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
