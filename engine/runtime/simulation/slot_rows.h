#pragma once

#include "engine/runtime/simulation/particle.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace Zuverida {

/// Where the rows of four that the passes over neighbouring slots read and write lie in a record, in the details, in a
/// look and in a row of the tables.
namespace Rows {
constexpr std::ptrdiff_t kPose = 0;          ///< x, y, z, size
constexpr std::ptrdiff_t kLookAndLife = 16;  ///< heightFactor, angle, colour, remainingLife
constexpr std::ptrdiff_t kLinks = 32;        ///< totalLife with its three flags, parent, previousState, storedView
constexpr std::ptrdiff_t kMotion = 48;       ///< direction, verticalDirection, velocity, emitterAngle
constexpr std::ptrdiff_t kDrawn = 0;         ///< of the details: baseSize, secondSize, weight, spin
constexpr std::ptrdiff_t kWobble = 20;       ///< of the details: orbitRate, the wobble's current, target and amplitude
constexpr std::ptrdiff_t kHeading =
    36;  ///< of the details: the wobble's timer, then the direction's angle, sine and cosine
constexpr std::ptrdiff_t kMemo = offsetof(ParticleLook, life);  ///< of a look
constexpr std::ptrdiff_t kTint =
    offsetof(ParticleLook, visibility);  ///< of a look: visibility, colourOffset, birthTint
constexpr std::ptrdiff_t kFactors = 0;   ///< of a row of the tables: velocity, weight, spin, width
constexpr std::ptrdiff_t kShape = 12;    ///< of a row of the tables: width, heightOverWidth, depth, visibility
constexpr std::ptrdiff_t kRecordSize = sizeof(PARTICLE_RECORD);
constexpr std::ptrdiff_t kDetailsSize = sizeof(ParticleDetails);
constexpr std::ptrdiff_t kLookSize = sizeof(ParticleLook);

static_assert(offsetof(ParticleDetails, baseSize) == kDrawn && offsetof(ParticleDetails, secondSize) == kDrawn + 4 &&
              offsetof(ParticleDetails, weight) == kDrawn + 8 && offsetof(ParticleDetails, spin) == kDrawn + 12 &&
              offsetof(ParticleDetails, orbitRate) == kWobble &&
              offsetof(ParticleDetails, wobble) + offsetof(WobbleState, current) == kWobble + 4 &&
              offsetof(ParticleDetails, wobble) + offsetof(WobbleState, amplitude) == kWobble + 12 &&
              offsetof(ParticleDetails, wobble) + offsetof(WobbleState, timer) == kHeading &&
              offsetof(ParticleDetails, heading) == kHeading + 4 && kHeading + 16 == kDetailsSize);
static_assert(kMemo == 0 && kTint == 16 && offsetof(ParticleLook, colourOffset) == kTint + 4 &&
              offsetof(ParticleLook, birthTint) == kTint + 8 && kLookSize == 32);
static_assert(offsetof(LifeMemo, remainingLife) == 0 && offsetof(LifeMemo, totalLife) == 4 &&
              offsetof(LifeMemo, percent) == 8 && offsetof(LifeMemo, sample) == 12);
static_assert(offsetof(LifeFactors, velocity) == kFactors && offsetof(LifeFactors, weight) == kFactors + 4 &&
              offsetof(LifeFactors, spin) == kFactors + 8 && offsetof(LifeFactors, width) == kFactors + 12 &&
              offsetof(LifeFactors, heightOverWidth) == kShape + 4 && offsetof(LifeFactors, depth) == kShape + 8 &&
              sizeof(LifeFactors) == kShape + 16 && kRecordSize == 64);

template <class Whole, class Part>
std::ptrdiff_t OffsetOf(const Whole& whole, const Part& part)
{
    return reinterpret_cast<const char*>(&part) - reinterpret_cast<const char*>(&whole);
}

template <class T>
std::uint32_t WordAt(const T& whole, std::ptrdiff_t at)
{
    std::uint32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const char*>(&whole) + at, sizeof word);
    return word;
}

/// Whether the compiler has laid a record and the cache of a heading out as the rows say, bit fields included. Asked
/// once; where it has not, the particles go one at a time.
inline bool FitLayout()
{
    static const bool fits = [] {
        PARTICLE_RECORD record;
        record.totalLife = 0x1234567;
        record.passive = 1;
        record.stuck = 1;
        record.parent = 77;
        record.storedView.slot = 0x123;
        record.storedView.held = 1;
        ParticleDetails details;
        const SinCos turn = details.heading.Of(0.5f);
        const std::array<float, 3> heading{0.5f, turn.sine, turn.cosine};
        return WordAt(record, kLinks) == (0x1234567u | 1u << 30 | 1u << 31) && WordAt(record, kLinks + 4) == 77 &&
               WordAt(record, kLinks + 12) == (0x123u | 1u << 30) && OffsetOf(record, record.position.x) == kPose &&
               OffsetOf(record, record.position.y) == kPose + 4 && OffsetOf(record, record.position.z) == kPose + 8 &&
               OffsetOf(record, record.size) == kPose + 12 && OffsetOf(record, record.heightFactor) == kLookAndLife &&
               OffsetOf(record, record.angle) == kLookAndLife + 4 &&
               OffsetOf(record, record.colour) == kLookAndLife + 8 &&
               OffsetOf(record, record.remainingLife) == kLookAndLife + 12 &&
               OffsetOf(record, record.direction) == kMotion && OffsetOf(record, record.velocity) == kMotion + 8 &&
               OffsetOf(record, record.emitterAngle) == kMotion + 12 &&
               std::memcmp(reinterpret_cast<const char*>(&details) + kHeading + 4, heading.data(), sizeof heading) == 0;
    }();
    return fits;
}

#define ZUVERIDA_AVX2 [[gnu::target("avx2")]]

ZUVERIDA_AVX2 inline __m256 TwoRows(const char* low, const char* high)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(reinterpret_cast<const float*>(low))),
                                _mm_loadu_ps(reinterpret_cast<const float*>(high)), 1);
}

ZUVERIDA_AVX2 inline void StoreTwoRows(char* low, char* high, __m256 rows)
{
    _mm_storeu_ps(reinterpret_cast<float*>(low), _mm256_castps256_ps128(rows));
    _mm_storeu_ps(reinterpret_cast<float*>(high), _mm256_extractf128_ps(rows, 1));
}

/// Four pairs of rows, of items 0 and 4, 1 and 5, 2 and 6, 3 and 7, as eight lanes of each of the four columns.
ZUVERIDA_AVX2 inline void Columns(__m256 r0, __m256 r1, __m256 r2, __m256 r3, __m256& a, __m256& b, __m256& c,
                                  __m256& d)
{
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t2 = _mm256_unpackhi_ps(r0, r1), t3 = _mm256_unpackhi_ps(r2, r3);
    a = _mm256_shuffle_ps(t0, t1, 0x44);
    b = _mm256_shuffle_ps(t0, t1, 0xEE);
    c = _mm256_shuffle_ps(t2, t3, 0x44);
    d = _mm256_shuffle_ps(t2, t3, 0xEE);
}

/// The rows of four at one place in eight items, as eight lanes of each of the four columns.
/// @param item gives the address of an item, 0 to 7.
template <class Item>
ZUVERIDA_AVX2 inline void LoadColumns(Item item, std::ptrdiff_t at, __m256& a, __m256& b, __m256& c, __m256& d)
{
    const __m256 r0 = TwoRows(item(0) + at, item(4) + at), r1 = TwoRows(item(1) + at, item(5) + at);
    const __m256 r2 = TwoRows(item(2) + at, item(6) + at), r3 = TwoRows(item(3) + at, item(7) + at);
    Columns(r0, r1, r2, r3, a, b, c, d);
}

template <class Item>
ZUVERIDA_AVX2 inline void StoreColumns(Item item, std::ptrdiff_t at, __m256 a, __m256 b, __m256 c, __m256 d)
{
    const __m256 t0 = _mm256_unpacklo_ps(a, b), t1 = _mm256_unpackhi_ps(a, b);
    const __m256 t2 = _mm256_unpacklo_ps(c, d), t3 = _mm256_unpackhi_ps(c, d);
    StoreTwoRows(item(0) + at, item(4) + at, _mm256_shuffle_ps(t0, t2, 0x44));
    StoreTwoRows(item(1) + at, item(5) + at, _mm256_shuffle_ps(t0, t2, 0xEE));
    StoreTwoRows(item(2) + at, item(6) + at, _mm256_shuffle_ps(t1, t3, 0x44));
    StoreTwoRows(item(3) + at, item(7) + at, _mm256_shuffle_ps(t1, t3, 0xEE));
}

ZUVERIDA_AVX2 inline __m256i Bits(__m256 values)
{
    return _mm256_castps_si256(values);
}

ZUVERIDA_AVX2 inline __m256 Floats(__m256i bits)
{
    return _mm256_castsi256_ps(bits);
}

ZUVERIDA_AVX2 inline int Lanes(__m256i mask)
{
    return _mm256_movemask_ps(Floats(mask));
}

/// All bits set in the lanes that hold either zero.
ZUVERIDA_AVX2 inline __m256i EitherZero(__m256 values)
{
    return _mm256_cmpeq_epi32(_mm256_slli_epi32(Bits(values), 1), _mm256_setzero_si256());
}

}  // namespace Rows

}  // namespace Zuverida
