#include "engine/base/random.h"

#include <chrono>

namespace Zuverida {
namespace {

std::uint32_t& SeedCounter()
{
    static auto counter = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return counter;
}

}  // namespace

std::uint32_t NextSeed()
{
    // Every step can be undone, so different counts give different seeds, and neighbours look unrelated.
    std::uint32_t seed = ++SeedCounter();
    seed = (seed ^ seed >> 16) * 0x85EBCA6Bu;
    seed = (seed ^ seed >> 13) * 0xC2B2AE35u;
    return seed ^ seed >> 16;
}

void FixSeedSource(std::uint32_t start)
{
    SeedCounter() = start;
}

}  // namespace Zuverida
