#include "editor/shapes/forms/liner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Zuverida {
namespace {

/// Where the screen ring about the origin puts an angle.
VECTOR2 OnScreenRing(float degrees, float radius = CLiner::kRingRadius)
{
    const VECTOR3 p = CLiner::RingPoint(kScreenRing, degrees);
    return VECTOR2{p.x, p.y} * radius;
}

TEST(Liner, APointerOnTheScreenRingGivesItsAngleWithZeroRightAndNinetyUp)
{
    CLiner liner;
    liner.BuildScreenRing({0, 0}, 30, false);
    EXPECT_EQ(liner.HitTest(45, 0), kScreenRing);
    EXPECT_EQ(liner.HitTest(0, 0), 0) << "the pointer arrow is not hit";
    EXPECT_EQ(liner.HitTest(0, -44), kScreenRing);
    // The ends of the 7.5-degree segments give whole steps; between them the angle runs on.
    for (const auto& [at, expected] : std::initializer_list<std::pair<VECTOR2, float>>{
             {{45, 0}, 0}, {{0, -45}, 90}, {{-45, 0}, 180}, {{0, 45}, 270}, {OnScreenRing(37.5f), 37.5f}}) {
        EXPECT_NEAR(liner.AngleAt(kScreenRing, at.x, at.y), expected, 1e-3) << at.x << ", " << at.y;
    }
    // Off the ring the pointer is measured on the nearest segment.
    EXPECT_NEAR(liner.AngleAt(kScreenRing, OnScreenRing(40, 60).x, OnScreenRing(40, 60).y), 40, 0.5);
    EXPECT_EQ(liner.AngleAt(kRingX, 45, 0), 0) << "a ring that was not built";
}

TEST(Liner, TurningARingTakesTheShortWayAndKeepsToMultiplesOf45)
{
    CLiner liner;
    liner.BuildScreenRing({0, 0}, 350, false);
    const auto to = [&](float degrees) {
        const VECTOR2 p = OnScreenRing(degrees);
        return liner.DragRotation(p.x, p.y);
    };
    VECTOR2 press = OnScreenRing(350);
    liner.BeginRotation(kScreenRing, press.x, press.y, 350);
    EXPECT_NEAR(to(355), 5, 0.05);
    EXPECT_NEAR(to(10), 15, 0.05) << "across 360 the short way";
    EXPECT_NEAR(liner.GetRotationValue(), 370, 0.05);
    EXPECT_NEAR(to(350), -20, 0.05);

    // Near a multiple of 45 the value keeps to it; further on it follows the pointer again.
    press = OnScreenRing(30);
    liner.BeginRotation(kScreenRing, press.x, press.y, 30);
    for (const auto& [pointer, value] : std::initializer_list<std::pair<float, float>>{
             {40, 40}, {43, 45}, {44, 45}, {47, 45}, {48.5f, 48.5f}, {44.5f, 45}, {30, 30}}) {
        to(pointer);
        EXPECT_NEAR(liner.GetRotationValue(), value, 0.05) << pointer;
    }
    liner.EndRotation();
    EXPECT_EQ(liner.DragRotation(0, 45), 0) << "no ring is held";
}

TEST(Liner, TurningAboutARingMovesItsGrabbedPointAlongIt)
{
    const QUATERNION start = QuaternionNormalize(QuaternionFromAxisAngle({1, 2, 3}, 50));
    for (const int ring : {kRingX, kRingY, kRingZ}) {
        const QUATERNION turned = CLiner::TurnAboutRing(start, ring, 30);
        const VECTOR3 grabbed = MatrixFromQuaternion3(turned).TransformVector(CLiner::RingPoint(ring, 20));
        const VECTOR3 expected = MatrixFromQuaternion3(start).TransformVector(CLiner::RingPoint(ring, 50));
        EXPECT_LT((grabbed - expected).Length(), 1e-4) << ring;
        // The ring's own axis stays where it was.
        VECTOR3 axis;
        axis[ring - kRingX] = 1;
        EXPECT_LT(
            (MatrixFromQuaternion3(turned).TransformVector(axis) - MatrixFromQuaternion3(start).TransformVector(axis))
                .Length(),
            1e-4)
            << ring;
    }
}

TEST(Liner, RotationRingsAreHitAndMeasuredWhereTheyAreDrawn)
{
    CLiner liner;
    // Seen straight along z: the ring about z is a circle, those about x and y are lines through the centre.
    const CLiner::Projector flat = [](const VECTOR3& p) { return VECTOR2{p.x, p.y}; };
    liner.BuildRotationRings({100, 100, 0}, {}, 45, flat);
    const VECTOR3 p = CLiner::RingPoint(kRingZ, 60) * 45 + VECTOR3{100, 100, 0};
    EXPECT_EQ(liner.HitTest(p.x, p.y), kRingZ);
    EXPECT_NEAR(liner.AngleAt(kRingZ, p.x, p.y), 60, 0.05);

    liner.BeginRotation(kRingZ, p.x, p.y, 0);
    const VECTOR3 q = CLiner::RingPoint(kRingZ, 80) * 45 + VECTOR3{100, 100, 0};
    EXPECT_NEAR(liner.DragRotation(q.x, q.y), 20, 0.05);
    liner.Reset();
    liner.BuildRotationRings({100, 100, 0}, {}, 45, flat);
    // The swept arc is drawn but never hit.
    std::size_t swept = 0;
    for (const LINE_ITEM& item : liner.GetItems())
        swept += item.id == 0;
    EXPECT_GT(swept, 0U);
}

}  // namespace
}  // namespace Zuverida
