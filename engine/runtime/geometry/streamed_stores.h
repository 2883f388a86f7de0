#pragma once

#include "engine/base/four_floats.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace Zuverida {

/// Whether so many bytes of vertices or indices written in one go are better written past the caches, with `Stream`:
/// they would leave the caches again before anyone read them and push out what the next frame reads, and a plain store
/// first reads from memory each line that it fills.
inline bool IsStreamed(std::size_t bytes)
{
    return bytes > (std::size_t{1} << 20);
}

/// Whether `out` lies at a boundary of `bytes` bytes.
inline bool IsAlignedTo(const std::byte* out, std::size_t bytes)
{
    return std::bit_cast<std::uintptr_t>(out) % bytes == 0;
}

// Both only for functions that are built for AVX2. Whole lines go out past the caches about twice as fast in 32-byte
// pieces as in 16-byte ones, which here are even slower than plain stores.

/// Writes the value at a 32-byte boundary without reading the line into the caches. `EndStreaming` must follow before
/// the memory is handed back.
[[gnu::target("avx2")]] inline void Stream(std::byte* to, const EightFloats& values)
{
    _mm256_stream_ps(reinterpret_cast<float*>(to), values);
}

[[gnu::target("avx2")]] inline void Stream(std::byte* to, const EightInts& values)
{
    // A cast between vectors of one size keeps the bits.
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to), (__m256i)values);
}

/// Orders the streamed stores before every later one, so that whoever reads the memory next finds them there.
inline void EndStreaming()
{
    _mm_sfence();
}

}  // namespace Zuverida
