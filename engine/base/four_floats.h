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

/// The same, eight at a time. Only code built for AVX takes them in one register, so they belong inside functions that
/// are built for it; anywhere else each operation takes two.
using EightFloats = float __attribute__((vector_size(8 * sizeof(float))));
using EightInts = std::int32_t __attribute__((vector_size(8 * sizeof(std::int32_t))));

inline bool AllOf(FourInts comparison)
{
    const auto [low, high] = std::bit_cast<std::array<std::int64_t, 2>>(comparison);
    return (low & high) == -1;
}

inline bool AllOf(const EightInts& comparison)
{
    const FourInts both = __builtin_shufflevector(comparison, comparison, 0, 1, 2, 3) &
                          __builtin_shufflevector(comparison, comparison, 4, 5, 6, 7);
    // The sign bits, without a round trip through memory.
    return __builtin_ia32_movmskps(std::bit_cast<FourFloats>(both)) == 0xF;
}

}  // namespace Zuverida
