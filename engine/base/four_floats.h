#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace Zuverida {

/// Arithmetic, comparisons and `?:` act on each of the four, in one instruction where the processor can. Each lane gets
/// the same bits as a plain float would.
using FourFloats = float __attribute__((vector_size(4 * sizeof(float))));
/// Also what comparing two of those gives: all bits set for true.
using FourInts = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));

inline bool AllOf(FourInts comparison)
{
    const auto [low, high] = std::bit_cast<std::array<std::int64_t, 2>>(comparison);
    return (low & high) == -1;
}

}  // namespace Zuverida
