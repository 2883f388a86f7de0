#pragma once

#include "engine/graphics/shaders/shader_profiles.h"

#include <string>
#include <string_view>

namespace Zuverida::Gpu {

/// Names that translated programs use, whatever language their source was written in.
namespace ProgramNames {
/// The vertex inputs, at the device's attribute locations.
inline constexpr const char* kPosition = "zv_Position";
inline constexpr const char* kColour = "zv_Colour";
inline constexpr const char* kTexCoord = "zv_TexCoord";  ///< Followed by the set's number.
}  // namespace ProgramNames

/// Source that OpenGL 3.3 core compiles, or why there is none.
struct TranslatedShader {
    bool ok = false;
    std::string glsl;
    std::string log;  ///< The compiler's messages; empty when it had none.
};

/// Translated HLSL keeps the globals of a stage in a block of this name, so that a uniform is "name.global".
std::string GetGlobalsBlockName(ShaderStage stage);

/// Turns one stage of a program into GLSL 3.30, in this process. HLSL (with the entry point "Main", read as DX9
/// code) goes through SPIR-V; GLSL in the fixed-function style is rewritten to the core profile. Vertex inputs take
/// the device's attribute locations by their meaning, varyings are matched by their meaning, and uniforms keep the
/// names that the source gives them.
///
/// The source is outside input: one beyond `ShaderBounds` is refused with a message, and the compilers run in a child
/// process with a time limit, so that their faults, a stack they overflow or a time they run out are this shader's
/// failure, never the end of the program.
TranslatedShader TranslateShader(std::string_view source, ShaderStage stage, ShaderLanguage language);

}  // namespace Zuverida::Gpu
