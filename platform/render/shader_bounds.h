#pragma once

#include "engine/graphics/shaders/shader_profiles.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace Zuverida::Gpu {

/// What a shader's source may hold before it is translated. Shader text comes from effect files, so these are bounds
/// that no real program reaches, and that keep the compilers' recursion and time within what the translation has.
namespace ShaderBounds {
inline constexpr std::size_t kMostBytes = 128 * 1024;
/// Brackets of any kind, one inside the other.
inline constexpr int kDeepestBrackets = 64;
/// Statements of `if`, `else`, `for`, `while`, `do` and `switch` inside each other without braces between them.
inline constexpr int kDeepestStatements = 32;
/// "else if" in the whole source: each one nests the rest of its chain, and the compilers take the square of the
/// chain's length in time.
inline constexpr int kMostElseIfs = 256;
/// Operators in a row, as in "- - - x", each of which the compilers nest.
inline constexpr int kLongestOperatorRun = 32;
/// The stack of the thread that translates; only what is used of it takes memory.
inline constexpr std::size_t kStackBytes = std::size_t{64} << 20;
/// What the process that translates may take beyond its parent's memory, the stack included.
inline constexpr std::size_t kMostChildMemory = std::size_t{3} << 30;
inline constexpr std::chrono::seconds kTimeLimit{10};
}  // namespace ShaderBounds

/// Empty when `source` is within the bounds, and in HLSL declares no name twice at its top; else the message that
/// says which bound it passes, and where.
std::string CheckShaderBounds(std::string_view source, ShaderLanguage language);

}  // namespace Zuverida::Gpu
