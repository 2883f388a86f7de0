#include "engine/model/file/effect_file.h"
#include "engine/runtime/state/emitter_timing.h"
#include "tests/support/running_effect.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(Fountains, HoldTheirCountsFromThreeSecondsOn)
{
    // The small one also passes the end of its loop.
    const struct {
        const char* name;
        int count;
        int seconds;
    } cases[] = {{"Fountain1k", 1'000, 22}, {"Fountain10k", 10'000, 4}, {"Fountain100k", 100'000, 3}};

    CDoruvFileEditor file;
    ASSERT_TRUE(file.Open(SamplePath("bench.ptc")));
    ASSERT_EQ(file.Root().GetChildCount(), std::ssize(cases));
    for (auto item = file.Root().Children().begin(); const auto& c : cases) {
        ASSERT_EQ((*item)->name, c.name);
        RunningEffect fountain(std::static_pointer_cast<CParticleSystemLib>(*item++));
        for (int step = 1; step <= c.seconds * 60; ++step) {
            ASSERT_TRUE(fountain.Step(1, GetUpdateTime(fountain)));
            if (step >= 3 * 60) {
                ASSERT_NEAR(fountain.Type().livingCount, c.count, 0.05 * c.count) << c.name << ", step " << step;
            }
        }
    }
}

}  // namespace
}  // namespace Zuverida
