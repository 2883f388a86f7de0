#include "engine/runtime/state/particle_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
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
            pool.Details(index).wobble.timer = static_cast<float>(i) * 5;
            pool.Record(index).verticalDirection = static_cast<float>(i) * 7;
            pool.Look(index).birthTint = 0xFF000000u + static_cast<std::uint32_t>(i);
            pool.Direction(index) = {0, static_cast<float>(-i), 0};
            pool.paths[index].count = i;
        }
        pool.SetCapacity(grown);
        pool.StoreSlots(grown);

        EXPECT_EQ(pool.GetCapacity(), grown);
        EXPECT_EQ(pool.blocks.capacity(), static_cast<std::size_t>((grown + 7) / 8));
        EXPECT_EQ(pool.cold.GetCapacity(), pool.blocks.capacity());
        EXPECT_EQ(pool.paths.Values().size(), static_cast<std::size_t>(grown));
        for (int i = 0; i < 9; ++i) {
            const std::string slot = "slot " + std::to_string(i) + " of " + std::to_string(grown);
            EXPECT_EQ(pool.Record(i).position, (VECTOR3{static_cast<float>(i), 1, 2})) << slot;
            EXPECT_EQ(pool.Details(i).spin, static_cast<float>(i) * 3) << slot;
            EXPECT_EQ(pool.Details(i).wobble.timer, static_cast<float>(i) * 5) << slot;
            EXPECT_EQ(pool.Record(i).verticalDirection, static_cast<float>(i) * 7) << slot;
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

// Every field of a slot that shrinking leaves out, in each array of blocks, is that of a new slot once the pool grows
// again; the slots that it keeps keep theirs.
TEST(ParticlePool, TakesBackTheSlotsThatItLeftOutAsNewOnes)
{
    ParticlePool pool;
    pool.SetCapacity(24);
    pool.StoreSlots(24);
    pool.SetVariableCount(2);
    const auto give = [&pool](int index, float value) {
        std::ranges::fill(pool.VariablesOf(index), value);
        pool.Record(index).position = VECTOR3{value, value, value};
        pool.Record(index).verticalDirection = value;
        pool.Details(index).orbitAngle = value;
        pool.Details(index).wobble = WobbleState{value, value, value, value};
        pool.Direction(index) = VECTOR3{value, value, value};
    };
    for (int index = 0; index < 24; ++index)
        give(index, static_cast<float>(index + 1));
    pool.SetCapacity(11);
    pool.SetCapacity(24);
    pool.StoreSlots(24);

    const PARTICLE_RECORD newRecord;
    const ParticleDetails newDetails;
    for (int index = 0; index < 24; ++index) {
        const bool kept = index < 11;
        const float value = static_cast<float>(index + 1);
        const std::string slot = "slot " + std::to_string(index);
        const VECTOR3 given{value, value, value};
        EXPECT_EQ(pool.Record(index).position, kept ? given : newRecord.position) << slot;
        EXPECT_EQ(pool.Record(index).verticalDirection, kept ? value : newRecord.verticalDirection) << slot;
        EXPECT_EQ(pool.Details(index).orbitAngle, kept ? value : newDetails.orbitAngle) << slot;
        EXPECT_EQ(pool.Details(index).wobble.current, kept ? value : newDetails.wobble.current) << slot;
        EXPECT_EQ(pool.Details(index).wobble.timer, kept ? value : newDetails.wobble.timer) << slot;
        EXPECT_EQ(pool.Direction(index), kept ? given : VECTOR3{}) << slot;
        EXPECT_EQ(pool.VariablesOf(index)[1], kept ? value : 0) << slot;
    }
}

// A pool stores no cold blocks while its slots hold zero bits there, as new ones do, and stores them all from the first
// write of other bits on, whichever field and slot take it: a negative zero is such bits, and a saved state keeps them.
TEST(ParticlePool, StoresColdBlocksFromTheFirstValueThatIsNotZero)
{
    const struct {
        const char* field;
        std::function<void(ParticlePool&, int, float)> write;
        std::function<float(const ParticlePool&, int)> read;
    } fields[] = {
        {"vertical direction", [](ParticlePool& pool, int i, float v) { pool.Record(i).verticalDirection = v; },
         [](const ParticlePool& pool, int i) { return pool.Record(i).verticalDirection.Get(); }},
        {"orbit angle", [](ParticlePool& pool, int i, float v) { pool.Details(i).orbitAngle = v; },
         [](const ParticlePool& pool, int i) { return pool.Details(i).orbitAngle.Get(); }},
        {"wobble target", [](ParticlePool& pool, int i, float v) { pool.Details(i).wobble = {.target = v}; },
         [](const ParticlePool& pool, int i) { return pool.Details(i).wobble.target.Get(); }},
        {"wobble timer", [](ParticlePool& pool, int i, float v) { pool.Details(i).wobble.timer = v; },
         [](const ParticlePool& pool, int i) { return pool.Details(i).wobble.timer.Get(); }},
    };
    // What a pool without cold blocks reads is a new slot's value only while that is zero bits.
    const PARTICLE_RECORD newRecord;
    const ParticleDetails newDetails;
    for (const float value : {newRecord.verticalDirection, newDetails.orbitAngle, newDetails.wobble.current,
                              newDetails.wobble.target, newDetails.wobble.timer})
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), 0u);
    for (const auto& f : fields) {
        ParticlePool pool;
        for (int i = 0; i < 3'000; ++i)
            pool.Allocate();
        f.write(pool, 2'500, 0.0f);
        pool.Details(7).wobble = WobbleState{};
        EXPECT_FALSE(pool.cold.IsStored()) << f.field;

        f.write(pool, 2'500, -0.0f);
        ASSERT_TRUE(pool.cold.IsStored()) << f.field;
        EXPECT_EQ(pool.cold.GetCapacity(), pool.blocks.capacity()) << f.field;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f.read(pool, 2'500)), 0x80000000u) << f.field;
        f.write(pool, 2'999, 3.5f);
        // Growing keeps the cold blocks beside the others.
        while (pool.highWater < 6'000)
            pool.Allocate();
        EXPECT_EQ(pool.cold.GetCapacity(), pool.blocks.capacity()) << f.field;
        EXPECT_EQ(f.read(pool, 2'999), 3.5f) << f.field;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f.read(pool, 2'500)), 0x80000000u) << f.field;
        for (const int other : {0, 2'501, 5'999})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(f.read(pool, other)), 0u) << f.field << ", slot " << other;
    }
}

// The capacity grows by a quarter as it always has, as saved states hold all of it, but the blocks only hold the
// slots that have been handed out, and a sixteenth more.
TEST(ParticlePool, StoresLittleMoreThanTheSlotsHandedOut)
{
    ParticlePool pool;
    for (int i = 0; i < 100'000; ++i)
        pool.Allocate();

    EXPECT_EQ(pool.GetCapacity(), 119'397);
    EXPECT_GE(pool.GetStoredSlots(), pool.highWater);
    EXPECT_LE(pool.GetStoredSlots(), pool.highWater + pool.highWater / 16 + ParticleBlock::kLanes);
    EXPECT_EQ(pool.blocks.capacity() * ParticleBlock::kLanes, static_cast<std::size_t>(pool.GetStoredSlots()));
    EXPECT_EQ(pool.identities.capacity(), static_cast<std::size_t>(pool.GetStoredSlots()));
    // Nothing but new slots' values, so no cold blocks.
    EXPECT_FALSE(pool.cold.IsStored());
    for (const std::vector<int>* list : {&pool.freeSlots, &pool.living, &pool.nextLiving})
        EXPECT_EQ(list->capacity(), static_cast<std::size_t>(pool.GetStoredSlots()));
}

}  // namespace
}  // namespace Zuverida
