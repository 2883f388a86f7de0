#pragma once

// Declarations that composed programs and the programs of single shaders have in common. Lines end in CR LF.

#include "engine/graphics/shaders/shader_composer.h"

#include <string>
#include <string_view>

namespace Zuverida {

struct SAMPLER_STATES;
struct VertexNeeds;

/// A comment with the title, the lines and `end`; nothing when there are no lines.
std::string WriteSection(std::string_view title, const std::string& lines, std::string_view end = "");

/// With two decimals. There must be one to four values.
std::string WriteConstant(ShaderLanguage language, std::string_view name, std::span<const float> values);

/// Without the closing semicolon.
std::string GetUniformDeclaration(ShaderLanguage language, const CValue& value);
std::string GetRegisterClause(int samplerRegister);
/// The rectangles and the variables that one of a group's programs takes from the renderer.
std::string WriteUniformBlock(ShaderLanguage language, const SHADER_MASTERING& mastering, ShaderStage stage);

/// The input and output structures of an HLSL program. Each has the members that `needs` calls for, then those given.
std::string WriteStructures(ShaderStage stage, const VertexNeeds& needs, std::string_view inputMembers,
                            std::string_view vertexOutputMembers);
/// The head of the entry function, up to its opening brace.
std::string WriteEntryHead(ShaderLanguage language, ShaderStage stage);

/// The texture and the sampler "tex" + `number`, as an HLSL effect file declares them.
std::string WriteSamplerState(const SAMPLER_STATES& states, int number);

}  // namespace Zuverida
