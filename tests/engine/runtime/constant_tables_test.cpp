#include "engine/runtime/render_states/constant_tables.h"

#include "engine/base/random.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(ConstantTables, DirectionsComeFromSeed0AndLeaveTheGeneratorAlone)
{
    SetRandomSeed(77);
    const VECTOR3 first = GetRandomDirection(1024);
    EXPECT_EQ(GetRandomSeed(), 77u);

    SetRandomSeed(0);
    VECTOR3 expected;
    for (int axis = 0; axis < 3; ++axis)
        expected[axis] = RandomFloat(-100, 100);
    EXPECT_EQ(first, expected.Normalized());
}

TEST(ConstantTables, TheGeneratorStartsWhereDrawingTheDirectionsFromSeed0LeavesIt)
{
    SetRandomSeed(0);
    for (int draw = 0; draw < 3 * 1024; ++draw)
        RandomFloat(-100, 100);
    EXPECT_EQ(GetRandomSeed(), kStartingRandomState);
    EXPECT_NE(kStartingRandomState, 0u);
}

TEST(ConstantTables, ConstantsAreNumbered)
{
    EXPECT_STREQ(GetRectConstantName(7), "_sm_uuv7");
    EXPECT_STREQ(GetCurveConstantName(31), "_sm_const31");
    EXPECT_STREQ(GetCurveConstantName(32), "");
}

}  // namespace
}  // namespace Zuverida
