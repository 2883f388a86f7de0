#pragma once

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace Zuverida {

/// What the passes over eight neighbouring slots at a time share: AVX2, which is chosen at run time, and the masks of
/// eight lanes.
namespace Lanes8 {

template <class Whole, class Part>
std::ptrdiff_t OffsetOf(const Whole& whole, const Part& part)
{
    return reinterpret_cast<const char*>(&part) - reinterpret_cast<const char*>(&whole);
}

#define ZUVERIDA_AVX2 [[gnu::target("avx2")]]

ZUVERIDA_AVX2 inline __m256i Bits(__m256 values)
{
    return _mm256_castps_si256(values);
}

ZUVERIDA_AVX2 inline __m256 Floats(__m256i bits)
{
    return _mm256_castsi256_ps(bits);
}

/// A bit for each lane whose sign bit is set.
ZUVERIDA_AVX2 inline int Lanes(__m256i mask)
{
    return _mm256_movemask_ps(Floats(mask));
}

/// All bits set in the lanes that hold either zero.
ZUVERIDA_AVX2 inline __m256i EitherZero(__m256 values)
{
    return _mm256_cmpeq_epi32(_mm256_slli_epi32(Bits(values), 1), _mm256_setzero_si256());
}

}  // namespace Lanes8

}  // namespace Zuverida
