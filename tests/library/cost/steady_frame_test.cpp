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

/// An effect is steady once it has been through its busiest moment, so it is watched in a repeat of a run.
void ExpectNoAllocationsWhenSteady(const HostedFile& file, const std::string& path)
{
    const int handle = file.Load(path);
    file.CreateAtlases();
    HostedEmitter emitter(handle);
    const int frames = emitter.CountFramesIn(1.25 * Doruv_GetDuration(handle));
    const long atStart = allocationCount;
    emitter.PlayFrames(frames);
    ASSERT_GT(allocationCount, atStart) << "allocations are not counted";

    Doruv_Restart(handle);
    emitter.PlayFrames(1);
    const long whenSteady = allocationCount;
    int particles = 0;
    for (int frame = 1; frame < frames; ++frame) {
        emitter.PlayFrames(1);
        particles += emitter.GetParticleCount();
    }
    EXPECT_EQ(allocationCount - whenSteady, 0) << path;
    EXPECT_GT(particles, 0) << path;
}

TEST(SteadyFrame, AllocatesNothing)
{
    const HostedFile samples(SamplePath("samples.ptc"));
    const std::vector<std::string> paths = samples.ListEffects();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths)
        ExpectNoAllocationsWhenSteady(samples, path);

    ExpectNoAllocationsWhenSteady(HostedFile(SamplePath("bench.ptc")), "Fountain1k");
}

}  // namespace
}  // namespace Zuverida
