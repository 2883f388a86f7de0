#include "editor/shapes/forms/liner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// While the screen ring turns, the arc swept since the press lies on the ring itself, and a second pointer stays
// where the object stood at the press.
TEST(Liner, TheScreenRingShowsTheSweptArcOnItselfAndThePointerOfThePress)
{
    CLiner liner;
    liner.BuildScreenRing({0, 0}, 30, false);
    const VECTOR2 press = OnScreenRing(30);
    liner.BeginRotation(kScreenRing, press.x, press.y, 30);
    const VECTOR2 now = OnScreenRing(60);
    liner.DragRotation(now.x, now.y);
    liner.Reset();
    liner.BuildScreenRing({0, 0}, liner.GetRotationValue(), true);

    const auto near = [](VECTOR2 a, VECTOR2 b) { return (a - b).Length() < 0.05f; };
    const auto has = [&](VECTOR2 from, VECTOR2 to, std::uint32_t colour) {
        return std::ranges::any_of(liner.GetItems(), [&](const LINE_ITEM& item) {
            return item.id == 0 && item.colour == colour && near(item.p0, from) && near(item.p1, to);
        });
    };
    constexpr std::uint32_t kSwept = 0xFFFF0000;
    const float radius = CLiner::kRingRadius;
    EXPECT_TRUE(has(OnScreenRing(30), OnScreenRing(30 + CLiner::kRingStep), kSwept)) << "the arc starts on the ring";
    EXPECT_TRUE(has(OnScreenRing(60 - CLiner::kRingStep), OnScreenRing(60), kSwept)) << "and ends on it";
    EXPECT_TRUE(has({0, 0}, OnScreenRing(30, radius * 1.5f), kSwept)) << "the pointer of the press";
    EXPECT_TRUE(std::ranges::any_of(liner.GetItems(), [&](const LINE_ITEM& item) {
        return item.id == 0 && near(item.p0, {0, 0}) && near(item.p1, OnScreenRing(60, radius * 1.5f));
    })) << "the pointer of the value now";
    EXPECT_EQ(liner.HitTest(OnScreenRing(45).x, OnScreenRing(45).y), kScreenRing) << "the ring is still hit under it";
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
    const VECTOR3 centre{100, 100, 0};
    liner.BuildRotationRings(centre, {}, 45, flat);
    const VECTOR3 p = CLiner::RingPoint(kRingZ, 60) * 45 + centre;
    EXPECT_EQ(liner.HitTest(p.x, p.y), kRingZ);
    EXPECT_NEAR(liner.AngleAt(kRingZ, p.x, p.y), 60, 0.05);

    liner.BeginRotation(kRingZ, p.x, p.y, 0);
    const VECTOR3 q = CLiner::RingPoint(kRingZ, 80) * 45 + centre;
    EXPECT_NEAR(liner.DragRotation(q.x, q.y), 20, 0.05);
    liner.Reset();
    liner.BuildRotationRings(centre, {}, 45, flat);
    // The swept arc, never hit, runs from where the object stood on the ring (its zero), not from the press at 60
    // degrees; the ring's tick stands where the object stands now, 20 degrees on.
    std::vector<LINE_ITEM> unhit;
    for (const LINE_ITEM& item : liner.GetItems())
        if (item.id == 0)
            unhit.push_back(item);
    const auto near = [](VECTOR2 a, const VECTOR3& b) { return std::hypot(a.x - b.x, a.y - b.y) < 0.05; };
    ASSERT_FALSE(unhit.empty());
    const auto swept = [&](float from, float to) {
        return std::ranges::any_of(unhit, [&](const LINE_ITEM& item) {
            return near(item.p0, CLiner::RingPoint(kRingZ, from) * 45 + centre) &&
                   near(item.p1, CLiner::RingPoint(kRingZ, to) * 45 + centre);
        });
    };
    EXPECT_TRUE(swept(0, CLiner::kRingStep)) << "the arc starts on the ring itself";
    EXPECT_TRUE(swept(2 * CLiner::kRingStep, 20)) << "and ends on it, where the object stands";
    const bool ticked = std::ranges::any_of(unhit, [&](const LINE_ITEM& item) {
        return near(item.p0, CLiner::RingPoint(kRingZ, 20) * 36 + centre) &&
               near(item.p1, CLiner::RingPoint(kRingZ, 20) * 54 + centre);
    });
    EXPECT_TRUE(ticked) << "a tick from 0.8 to 1.2 of the ring where the object now stands";
    // The pointer along the object's x axis, 1.8 times the ring.
    const bool pointed = std::ranges::any_of(unhit, [&](const LINE_ITEM& item) {
        return near(item.p0, centre) && near(item.p1, centre + VECTOR3{81, 0, 0});
    });
    EXPECT_TRUE(pointed);
}

// The manipulator lets the scene show through it: only what the drag holds is drawn solid, in its active colour.
TEST(Liner, OnlyTheHeldItemIsDrawnSolidAndEveryOtherAtHalfStrength)
{
    const CLiner::Projector flat = [](const VECTOR3& p) { return VECTOR2{p.x, p.y}; };
    const VECTOR3 centre{100, 100, 0};
    const auto build = [&](CLiner& liner, int heldAxis) {
        liner.Reset();
        liner.BuildRotationRings(centre, {}, 45, flat);
        liner.BuildAxes(centre, kAxisX, 60, flat, heldAxis);
    };
    const auto drawn = [](const CLiner& liner, int id) {
        std::vector<std::uint32_t> colours;
        for (const LINE_ITEM& item : liner.GetItems())
            if (item.id == id && std::ranges::find(colours, liner.DrawnColour(item)) == colours.end())
                colours.push_back(liner.DrawnColour(item));
        return colours;
    };
    using Colours = std::vector<std::uint32_t>;
    CLiner liner;
    build(liner, 0);
    EXPECT_EQ(drawn(liner, kAxisX), (Colours{0x80FF0000}));
    EXPECT_EQ(drawn(liner, kAxisZ), (Colours{0x800000FF}));
    EXPECT_EQ(drawn(liner, kRingY), (Colours{0x8000FF00}));
    EXPECT_EQ(drawn(liner, 0), (Colours{0x80FF0000, 0x8000FF00, 0x800000FF, 0x8080FFFF})) << "ticks and pointer";

    build(liner, kAxisY);
    EXPECT_EQ(drawn(liner, kAxisY), (Colours{0xFFFFFF00}));
    EXPECT_EQ(drawn(liner, kAxisX), (Colours{0x80FF0000}));

    const VECTOR3 grip = CLiner::RingPoint(kRingX, 0) * 45 + centre;
    build(liner, 0);
    liner.BeginRotation(kRingX, grip.x, grip.y, 0);
    build(liner, 0);
    EXPECT_EQ(drawn(liner, kRingX), (Colours{0xFFFFFF00}));
    EXPECT_EQ(drawn(liner, kRingZ), (Colours{0x800000FF}));
    EXPECT_EQ(drawn(liner, kAxisX), (Colours{0x80FF0000}));
    liner.EndRotation();
    build(liner, 0);
    EXPECT_EQ(drawn(liner, kRingX), (Colours{0x80FF0000})) << "let go";
}

TEST(Liner, AnAxisAcrossTheViewKeepsItsLengthAtAnyZoomAndOneTowardsTheViewerIsShorter)
{
    // A view turned 30 degrees about y, at two zooms: x is foreshortened to cos 30, z shows sin 30 of its length.
    for (const float zoom : {0.5f, 3.0f}) {
        const float a = 30 * DEG_TO_RAD;
        const CLiner::Projector turned = [&](const VECTOR3& p) {
            return VECTOR2{p.x * std::cos(a) + p.z * std::sin(a), p.y} * zoom;
        };
        CLiner liner;
        liner.BuildAxes({4, 5, 6}, kAxisX, 60, turned, 0);
        ASSERT_EQ(liner.GetItems().size(), 3U);
        const auto length = [&](int axis) {
            const LINE_ITEM& item = liner.GetItems()[axis];
            return (item.p1 - item.p0).Length();
        };
        EXPECT_NEAR(length(0), 60 * std::cos(a), 0.01) << zoom;
        EXPECT_NEAR(length(1), 60, 0.01) << zoom;
        EXPECT_NEAR(length(2), 60 * std::sin(a), 0.01) << zoom;
    }
}

}  // namespace
}  // namespace Zuverida
