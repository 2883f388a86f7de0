#pragma once

#include "engine/base/numbers.h"

#include <algorithm>
#include <cstdint>

namespace Zuverida {

/// One draw's step of the generator.
constexpr std::uint32_t StepRandomState(std::uint32_t state)
{
    return state * 1686629717u + 907633385u;
}

/// Where `draws` draws from `seed` leave the generator.
constexpr std::uint32_t AdvanceRandomState(std::uint32_t seed, int draws)
{
    for (int draw = 0; draw < draws; ++draw)
        seed = StepRandomState(seed);
    return seed;
}

/// Where the generator stands as the program starts: where the table of random directions, three draws for each of
/// its 1024 directions from seed 0, leaves it when it is drawn as the program loads. The table is drawn when it is
/// first needed instead, and puts the generator back, so that no running effect notices when that is.
inline constexpr std::uint32_t kStartingRandomState = AdvanceRandomState(0, 3 * 1024);

/// The whole state of the engine's one generator. Effects replay from a seed, so the order of draws is behaviour:
/// never put two draws in one expression.
inline std::uint32_t RandomState = kStartingRandomState;

inline std::uint32_t GetRandomSeed()
{
    return RandomState;
}

inline void SetRandomSeed(std::uint32_t seed)
{
    RandomState = seed;
}

/// In [0, 1], both ends included.
inline double NextRandom()
{
    RandomState = StepRandomState(RandomState);
    return RandomState / 4294967295.0;
}

inline std::uint32_t RandomUInt(std::uint32_t min, std::uint32_t max)
{
    const std::uint32_t count = max - min + 1;
    const auto value = static_cast<std::uint64_t>(count * NextRandom() + min);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, max));
}

/// In [min, max]. It truncates toward zero, so a negative `min` is hardly ever drawn.
inline int RandomInt(int min, int max)
{
    const double count = static_cast<double>(max) - min + 1;
    return std::min(TruncateToInt(count * NextRandom() + min), max);
}

inline double RandomDouble(double a, double b)
{
    return a + NextRandom() * (b - a);
}

inline float RandomFloat(float a, float b)
{
    return static_cast<float>(a + (b - a) * NextRandom());
}

/// Draws from `seed` until the end of the scope, then goes on where the generator was.
class [[nodiscard]] ScopedRandomSeed {
public:
    explicit ScopedRandomSeed(std::uint32_t seed) { SetRandomSeed(seed); }
    ScopedRandomSeed(const ScopedRandomSeed&) = delete;
    ScopedRandomSeed& operator=(const ScopedRandomSeed&) = delete;
    ~ScopedRandomSeed() { SetRandomSeed(previous); }

private:
    std::uint32_t previous = GetRandomSeed();
};

/// The source of everything that should differ from run to run. It starts from the clock, leaves the generator
/// alone, and never gives the same seed twice.
std::uint32_t NextSeed();

/// Makes `NextSeed` give the sequence that belongs to `start`, in place of the clock's.
void FixSeedSource(std::uint32_t start);

}  // namespace Zuverida
