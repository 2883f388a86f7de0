#pragma once

// The names that composed programs use, and the expressions that reach packed values.
//
// Whatever travels from the vertices into a vertex program, or from there into the pixel program, is packed scalar by
// scalar into slots of four. An `offset` counts scalars from the start of slot 0. Nothing is aligned, so a vector may
// go on in the next slot.

#include "engine/graphics/shaders/shader_profiles.h"

#include <string>
#include <string_view>

namespace Zuverida {

inline constexpr int kSlotSize = 4;

/// Keeps a name of ours apart from those of users.
std::string GetGeneratedName(std::string_view name);
std::string GetGeneratedName(std::string_view name, int number);
/// Of the technique's data entry that is the `number`th with that many components.
std::string GetVaryingName(int componentCount, int number);

/// Empty unless the count is 1 to 4.
std::string GetVectorTypeName(ShaderLanguage language, int componentCount);
/// What stands before the name of an input and of an output.
std::string GetInputPrefix(ShaderLanguage language);
std::string GetOutputPrefix(ShaderLanguage language);
std::string GetPositionInputName(ShaderLanguage language);

/// Such as "_sm_2.z".
std::string GetPackedSlotName(int offset);
std::string GetPackedReadExpression(ShaderLanguage language, int offset, int componentCount);
/// The two statements lack their closing semicolon.
std::string GetPackedAssignment(ShaderLanguage language, std::string_view name, int offset, int componentCount);
std::string GetPackedWriteStatement(std::string_view value, int offset, int componentCount);

// Declarations of the slots that hold `scalarCount` values; empty for none. In HLSL they are members of a structure.

/// The slots of a composed program, each with the TEXCOORD of its own number.
std::string WriteVaryingBlock(ShaderLanguage language, int scalarCount);
/// Slots that are named for what they hold.
std::string WriteAttributeBlock(ShaderLanguage language, int scalarCount, int firstTexCoord);
std::string WriteVaryingSlotBlock(ShaderLanguage language, int scalarCount, int firstTexCoord);

}  // namespace Zuverida
