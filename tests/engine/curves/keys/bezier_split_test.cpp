#include "engine/curves/keys/bezier_split.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(BezierSplit, EvenKeysLieAtTheirParameters)
{
    const std::vector<float> cases[] = {
        {0.5f},
        {1 / 3.0f, 2 / 3.0f},
        {0.25f, 0.5f, 0.8f},
        {0.2f, 0.4f, 0.6f, 0.8f},
        {1 / 6.0f, 2 / 6.0f, 0.5f, 4 / 6.0f, 5 / 6.0f},
    };
    for (const std::vector<float>& positions : cases) {
        // With the handle scale of 2, x = 60 t and y = 60 t (1 - t).
        CBezierPoint a{.position = {0, 0}, .outHandle = {10, 10}};
        CBezierPoint b{.position = {60, 0}, .inHandle = {-10, 10}};
        const auto keys = InsertBezierKeysEvenly(a, b, static_cast<int>(positions.size()), 2);
        ASSERT_EQ(keys.size(), positions.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const float t = positions[i];
            EXPECT_NEAR(keys[i].position.x, 60 * t, 1e-3);
            EXPECT_NEAR(keys[i].position.y, 60 * t * (1 - t), 1e-3);
        }
        EXPECT_NEAR(a.outHandle.x, 10 * positions.front(), 1e-4);
        EXPECT_NEAR(b.inHandle.x, -10 * (1 - positions.back()), 1e-4);
    }
}

TEST(BezierSplit, EachKeySplitsByItsStepOfTheStepsLeftAndTheRest)
{
    // In single precision the steps left and the rest add up to other values than 1 less the position before.
    const float steps[] = {0.05f, 0.1f - 0.05f, 0.15f - 0.1f};
    const float rest = 1 - 0.15f;
    const float shares[] = {steps[0] / (steps[0] + steps[1] + steps[2] + rest), steps[1] / (steps[1] + steps[2] + rest),
                            steps[2] / (steps[2] + rest)};

    CBezierPoint a{.position = {0, 0}, .outHandle = {10, 10}};
    CBezierPoint b{.position = {60, 0}, .inHandle = {-10, 10}};
    CBezierPoint expectedA = a, expectedB = b;
    const auto keys = InsertBezierKeysAt(a, b, std::vector{0.05f, 0.1f, 0.15f}, 2);
    ASSERT_EQ(keys.size(), 3u);
    CBezierPoint* from = &expectedA;
    std::vector<CBezierPoint> expected;
    expected.reserve(3);
    for (const float share : shares)
        from = &expected.emplace_back(BezierInterpolateKeys(share, *from, expectedB, 2));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].position.x, expected[i].position.x) << i;
        EXPECT_EQ(keys[i].position.y, expected[i].position.y) << i;
        EXPECT_EQ(keys[i].outHandle.x, expected[i].outHandle.x) << i;
    }
    EXPECT_EQ(b.inHandle.x, expectedB.inHandle.x);
}

}  // namespace
}  // namespace Zuverida
