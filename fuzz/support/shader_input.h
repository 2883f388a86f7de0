#pragma once

// What the shader targets hand the translation: a stage and a language, and the source, as the editor finds them.

#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/shader_profiles.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Zuverida::Fuzz {

struct ShaderInput {
    ShaderLanguage language = ShaderLanguage::Hlsl;
    ShaderStage stage = ShaderStage::Vertex;
    std::string_view source;
};

/// The first byte picks the language (bit 0: GLSL) and the stage (bit 1: pixel); the rest is the source.
inline ShaderInput ReadShaderInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    return {data[0] & 1 ? ShaderLanguage::Glsl : ShaderLanguage::Hlsl,
            data[0] & 2 ? ShaderStage::Pixel : ShaderStage::Vertex,
            std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

inline std::string WriteShaderInput(ShaderLanguage language, ShaderStage stage, std::string_view source)
{
    const int selector = (language == ShaderLanguage::Glsl ? 1 : 0) | (stage == ShaderStage::Pixel ? 2 : 0);
    return static_cast<char>(selector) + std::string(source);
}

/// The language of a profile, as the editor reads it: HLSL unless the profile is known to be GLSL.
inline ShaderLanguage LanguageOf(std::int32_t profile)
{
    const CManagerProfile& list = CManagerProfile::GetProfiles();
    const int index = list.FindIndex(profile);
    return index >= 0 && list.profiles[index].language == ShaderLanguage::Glsl ? ShaderLanguage::Glsl
                                                                               : ShaderLanguage::Hlsl;
}

/// Calls `visit` with each code entry of each shader below `folder`.
template <class Visit>
void ForEachShaderCode(const CShaderFolder& folder, const Visit& visit)
{
    for (const auto& child : folder.Children()) {
        if (const auto* inner = child->As<CShaderFolder>()) {
            ForEachShaderCode(*inner, visit);
        } else if (const auto* shader = child->As<CShader>()) {
            for (const SHADER_CODE& entry : shader->codeEntries)
                visit(ShaderInput{LanguageOf(entry.profile), shader->stage, entry.code});
        }
    }
}

}  // namespace Zuverida::Fuzz
