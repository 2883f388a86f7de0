#include "engine/model/file/effect_file.h"
#include "engine/runtime/particle_iterator.h"
#include "engine/runtime/rehearsal.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstring>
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
                    const Drawn quick = DrawQuickly(*type);
                    const Drawn single = DrawOneByOne(*type);
                    ASSERT_EQ(quick.size(), single.size()) << item->name << ", " << moment;
                    for (std::size_t at = 0; at < quick.size(); ++at) {
                        ASSERT_EQ(quick[at].first, single[at].first) << item->name << ", " << moment;
                        ASSERT_EQ(std::memcmp(&quick[at].second, &single[at].second, sizeof(PARTICLE_VIEW)), 0)
                            << item->name << ", " << moment << ", particle " << quick[at].first;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace Zuverida
