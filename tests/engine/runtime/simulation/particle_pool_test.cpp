#include "engine/runtime/simulation/particle_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zuverida {
namespace {

// Growing takes new memory, large enough at these sizes to be backed by large pages; every slot must keep its values.
TEST(ParticlePool, GrowsIntoNewMemoryWithEverySlotKept)
{
    for (const int grown : {2'000, 150'000}) {
        ParticlePool pool;
        pool.paths.Create(pool.GetCapacity());
        for (int i = 0; i < 9; ++i) {
            const int index = pool.Allocate();
            pool.Record(index).position = {static_cast<float>(i), 1, 2};
            pool.Details(index).spin = static_cast<float>(i) * 3;
            pool.Look(index).birthTint = 0xFF000000u + static_cast<std::uint32_t>(i);
            pool.Direction(index) = {0, static_cast<float>(-i), 0};
            pool.paths[index].count = i;
        }
        pool.SetCapacity(grown);

        EXPECT_EQ(pool.GetCapacity(), grown);
        EXPECT_EQ(pool.blocks.capacity(), static_cast<std::size_t>((grown + 7) / 8));
        EXPECT_EQ(pool.paths.Values().size(), static_cast<std::size_t>(grown));
        for (int i = 0; i < 9; ++i) {
            const std::string slot = "slot " + std::to_string(i) + " of " + std::to_string(grown);
            EXPECT_EQ(pool.Record(i).position, (VECTOR3{static_cast<float>(i), 1, 2})) << slot;
            EXPECT_EQ(pool.Details(i).spin, static_cast<float>(i) * 3) << slot;
            EXPECT_EQ(pool.Look(i).birthTint, 0xFF000000u + static_cast<std::uint32_t>(i)) << slot;
            EXPECT_EQ(pool.Direction(i), (VECTOR3{0, static_cast<float>(-i), 0})) << slot;
            EXPECT_EQ(pool.paths[i].count, i) << slot;
        }
        // New slots are free, with the values of a default particle.
        EXPECT_FALSE(pool.Record(grown - 1).IsAlive());
        EXPECT_EQ(pool.Record(grown - 1).position, VECTOR3{});
        EXPECT_EQ(pool.Look(grown - 1).visibility, 100);
        EXPECT_EQ(pool.paths[grown - 1].count, 0);
    }
}

}  // namespace
}  // namespace Zuverida
