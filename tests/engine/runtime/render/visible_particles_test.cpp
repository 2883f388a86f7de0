#include "engine/model/file/effect_file.h"
#include "engine/runtime/rehearsal.h"
#include "engine/runtime/simulation/particle_iterator.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Zuverida {
namespace {

using Drawn = std::vector<std::pair<int, PARTICLE_VIEW>>;

Drawn DrawQuickly(CDimension& type)
{
    Drawn drawn;
    ForEachVisibleParticle(type, [&](int index, const PARTICLE_VIEW& view) { drawn.emplace_back(index, view); });
    return drawn;
}

/// As a frame draws, where the short way takes eight neighbours at a time.
Drawn DrawInRows(CDimension& type)
{
    std::vector<DrawnParticle> rows(DrawOrder(type).GetCount());
    DrawnParticleWriter writer{rows.data()};
    ForEachVisibleParticle(type, writer);
    Drawn drawn;
    for (const DrawnParticle* row = rows.data(); row != writer.next; ++row)
        drawn.emplace_back(row->index, row->view);
    return drawn;
}

Drawn DrawOneByOne(CDimension& type)
{
    Drawn drawn;
    const ParticleViewer viewer(type);
    const DrawOrder order(type);
    for (int place = 0; place < order.GetCount(); ++place) {
        if (PARTICLE_VIEW view; order[place] != kNoParticle && viewer.GetDrawView(order[place], view))
            drawn.emplace_back(order[place], view);
    }
    return drawn;
}

void ExpectSame(const Drawn& quick, const Drawn& single, const std::string& what)
{
    ASSERT_EQ(quick.size(), single.size()) << what;
    for (std::size_t at = 0; at < quick.size(); ++at) {
        ASSERT_EQ(quick[at].first, single[at].first) << what;
        ASSERT_EQ(std::memcmp(&quick[at].second, &single[at].second, sizeof(PARTICLE_VIEW)), 0)
            << what << ", particle " << quick[at].first;
    }
}

// The short ways that drawing takes for plain particles give what the particles give one at a time, to the bit and in
// the same order: with previous states and without, tinted at birth or not, within the colour curve's first cycle and
// beyond it.
TEST(VisibleParticles, AreTheViewsOfTheParticlesOneByOne)
{
    CDoruvFileEditor file;
    ASSERT_TRUE(file.Open(SamplePath("samples.ptc")));
    for (const auto& item : file.Root().Children()) {
        Rehearsal effect(*item);
        // Lengths that are no whole number of steps, so that views are blended between two.
        for (int moment = 1; moment <= 12; ++moment) {
            effect.Play(250 + 7 * moment);
            for (CDoruvEmitter* part : effect.Parts()) {
                for (const auto& type : part->GetDimensionSystem()->Types()) {
                    const Drawn single = DrawOneByOne(*type);
                    ExpectSame(DrawQuickly(*type), single, item->name + ", " + std::to_string(moment));
                    ExpectSame(DrawInRows(*type), single, item->name + ", " + std::to_string(moment) + ", in rows");
                }
            }
        }
    }
}

// Eight places of the list that hold neighbouring slots, upwards or downwards, within a block or across two, are drawn
// eight at a time; eight that hold a particle which the short way leaves, or one that cannot be seen, and lists without
// such runs are drawn as one at a time draws them, colours kept in the records included, and those of the slots that
// share blocks with them left as they were.
TEST(VisibleParticles, AreTheSameEightAtATime)
{
    CDoruvFileEditor file;
    ASSERT_TRUE(file.Open(SamplePath("bench.ptc")));
    Rehearsal fountain(*file.Root().Children().front());
    fountain.Play(3000);
    CDimension& type = *fountain.Parts().front()->GetDimensionSystem()->Types().front();
    ParticlePool& pool = type.pool;
    ASSERT_GE(pool.living.size(), 200u);
    const std::vector<ParticleBlock> blocks = pool.blocks;
    const ColdStore cold = pool.cold;
    const int capacity = pool.GetCapacity();
    const int storedSlots = pool.GetStoredSlots();
    std::vector<int> upwards = pool.living;
    std::ranges::sort(upwards);
    std::vector<int> downwards(upwards.rbegin(), upwards.rend());
    // From the fourth slot of a block down, so that every eight lie in two blocks; the first eight reach the pool's
    // last block where the pool ends at the last slot.
    std::vector<int> downwardsWithin = downwards;
    std::ranges::rotate(downwardsWithin, downwardsWithin.begin() + 4);
    // No slot beyond the last that has been handed out, so that the runs reach the pool's last block.
    const auto endAtLastSlot = [&pool] { pool.SetCapacity(pool.highWater); };
    // At 10, 21 and 37: in the second group of eight, the third, and the fifth.
    const auto middle = [&pool](int place) -> auto&
    {
        return pool.living[place];
    };

    const struct {
        const char* name;
        const std::vector<int>& order;
        std::function<void()> change;
    } cases[] = {
        {"upwards", upwards, [] {}},
        {"downwards", downwards, [] {}},
        {"tinted at birth", upwards, [&] { pool.Look(middle(10)).birthTint = 0x00FF40FF; }},
        {"tinted at birth, downwards", downwards, [&] { pool.Look(middle(21)).birthTint = 0x0040FF80; }},
        {"stuck", downwards, [&] { pool.Record(middle(37)).stuck = 1; }},
        {"dead", upwards, [&] { pool.Record(middle(21)).remainingLife = 0; }},
        {"with its memo forgotten", downwards, [&] { pool.Look(middle(10)).life = {}; }},
        {"beyond the colour's first cycle", upwards, [&] { pool.Look(middle(37)).colourOffset = 150; }},
        {"too small to be seen", upwards,
         [&] {
             pool.Record(middle(10)).size = 0;
             pool.Record(middle(10)).heightFactor = 0;
         }},
        {"too faint to be seen", downwards, [&] { pool.Look(middle(21)).visibility = 0; }},
        {"every other slot", upwards,
         [&] { std::ranges::stable_partition(pool.living, [](int slot) { return slot % 2 == 0; }); }},
        {"runs that begin within eight", upwards,
         [&] {
             for (std::size_t at = 0; at + 16 <= pool.living.size(); at += 16)
                 std::reverse(pool.living.begin() + at, pool.living.begin() + at + 5);
         }},
        {"runs between slots left out", upwards,
         [&] { std::erase_if(pool.living, [](int slot) { return slot % 12 >= 8; }); }},
        {"upwards to the pool's last block", upwards, endAtLastSlot},
        {"downwards across blocks, from the pool's last block", downwardsWithin, endAtLastSlot},
    };
    for (const auto& c : cases) {
        pool.SetCapacity(capacity);
        pool.StoreSlots(storedSlots);
        pool.blocks = blocks;
        pool.cold = cold;
        pool.living = c.order;
        c.change();
        for (const int slot : pool.living)
            pool.Record(slot).colour = 0x12345678;
        const std::vector<ParticleBlock> undrawn = pool.blocks;
        const Drawn inRows = DrawInRows(type);
        std::vector<std::uint32_t> colours;
        for (int slot = 0; slot < pool.GetStoredSlots(); ++slot)
            colours.push_back(pool.Record(slot).colour);
        pool.blocks = undrawn;
        const Drawn single = DrawOneByOne(type);
        ExpectSame(inRows, single, c.name);
        // Those of the slots that the list leaves out as well, which share blocks with the ones that it holds.
        for (int slot = 0; slot < pool.GetStoredSlots(); ++slot)
            ASSERT_EQ(colours[slot], pool.Record(slot).colour) << c.name << ", slot " << slot;
    }
}

}  // namespace
}  // namespace Zuverida
