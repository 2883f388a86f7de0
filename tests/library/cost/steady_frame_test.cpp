// A program of its own, because it replaces the allocator.

#include "tests/host_support/game_host.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
long allocationCount = 0;
}

[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocationCount;
    return std::malloc(size);
}

void* operator new(std::size_t size)
{
    if (void* memory = operator new(size, std::nothrow))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    operator delete(memory);
}

namespace Zuverida {
namespace {

struct Played {
    long allocations = 0;
    int particles = 0;
};

Played Play(HostedEmitter& emitter, double milliseconds)
{
    Played played;
    const long before = allocationCount;
    for (int frames = emitter.CountFramesIn(milliseconds); frames > 0; --frames) {
        emitter.PlayFrames(1);
        played.particles += emitter.GetParticleCount();
    }
    played.allocations = allocationCount - before;
    return played;
}

TEST(SteadyFrame, OfAFountainAllocatesNothingEvenAcrossItsLoop)
{
    const HostedFile file(SamplePath("bench.ptc"));
    const int handle = file.Load("Fountain1k");
    file.CreateAtlases();
    HostedEmitter fountain(handle);
    ASSERT_GT(Play(fountain, 3000).allocations, 0);

    const Played steady = Play(fountain, Doruv_GetDuration(handle));
    EXPECT_EQ(steady.allocations, 0);
    EXPECT_GT(steady.particles, 0);
}

// Memory grows whenever an effect is busier than ever before, so each is watched while it repeats a run.
TEST(SteadyFrame, OfEverySampleAllocatesNothing)
{
    constexpr double kRunMilliseconds = 5000;
    const HostedFile file(SamplePath("samples.ptc"));
    const std::vector<std::string> paths = file.ListEffects();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        const int handle = file.Load(path);
        file.CreateAtlases();
        HostedEmitter emitter(handle);
        Play(emitter, kRunMilliseconds);
        Doruv_Restart(handle);

        const Played steady = Play(emitter, kRunMilliseconds);
        EXPECT_EQ(steady.allocations, 0) << path;
        EXPECT_GT(steady.particles, 0) << path;
    }
}

}  // namespace
}  // namespace Zuverida
