#include "engine/base/random.h"
#include "engine/runtime/physics/obstacle_shape.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using enum ObstacleShapeKind;

const VECTOR3 kPlace{1000, -500, 0};

OBSTACLE_SHAPE_DATA Form(ObstacleForm form, bool is3d, float size = 100)
{
    return BuildObstacleGeometry(form, is3d, {size, size, size}, 0, {});
}

/// Moves a particle of radius 2 past a shape that stands away from the origin; positions are relative to it.
COLLISION_INFO Sweep(const CObstacleObject& shape, const VECTOR3& from, const VECTOR3& to, bool slide = false)
{
    COLLISION_INFO info;
    const bool touched = shape.CollisionTest(kPlace, ParticleSweep(kPlace + from, to - from, 2, slide), info);
    EXPECT_EQ(touched, !info.contacts.empty());
    info.contactPoint -= kPlace;
    return info;
}

COLLISION_INFO Sweep(const OBSTACLE_SHAPE_DATA& data, const VECTOR3& from, const VECTOR3& to, bool slide = false)
{
    return Sweep(*CreateObstacleShape(data), from, to, slide);
}

VECTOR3 RandomPoint(float reach, bool is3d)
{
    VECTOR3 point;
    for (int axis = 0; axis < (is3d ? 3 : 2); ++axis)
        point[axis] = RandomFloat(-reach, reach);
    return point;
}

TEST(ObstacleGeometry, FormsHaveTheirElementsAndTurn)
{
    EXPECT_EQ(CreateObstacleShape(Form(ObstacleForm::Segment, false))->GetElementCount(), 1);
    EXPECT_EQ(CreateObstacleShape(Form(ObstacleForm::Segment, true))->GetElementCount(), 2);
    EXPECT_EQ(CreateObstacleShape(Form(ObstacleForm::Rectangle, false))->GetElementCount(), 4);
    EXPECT_EQ(CreateObstacleShape({ObstacleShapeKind{9}}), nullptr);

    const OBSTACLE_SHAPE_DATA rectangle = BuildObstacleGeometry(ObstacleForm::Rectangle, false, {20, 6, 0}, 90, {});
    EXPECT_LT(rectangle.points[1].Distance({-3, -10, 0}), 1e-5);

    const OBSTACLE_SHAPE_DATA data = BuildObstacleGeometry(ObstacleForm::Rectangle, true, {2, 4, 6}, 45, {});
    const auto box = CreateObstacleShape(data);
    EXPECT_EQ(box->GetElementCount(), 12);
    EXPECT_EQ(box->GetWorldBounds({10, 0, 0}).min, (VECTOR3{9, -2, -3}));
    EXPECT_EQ(box->GetData().points, data.points);
}

TEST(Collision, StopsJustShortOfTheSurfaceAndReflects)
{
    const struct {
        const char* what;
        OBSTACLE_SHAPE_DATA shape;
        VECTOR3 from, to, contact, leaving;
        std::size_t contacts;
    } cases[] = {
        {"segment", Form(ObstacleForm::Segment, false), {-10, 10}, {10, -10}, {-2, 2}, {1, 1}, 2},
        {"segment from below", Form(ObstacleForm::Segment, false), {0, -9}, {0, -1}, {0, -2}, {0, -1}, 2},
        {"inner corner", Form(ObstacleForm::Rectangle, false), {40, 40}, {60, 60}, {48, 48}, {-1, -1}, 4},
        {"segment of no length", Form(ObstacleForm::Segment, false, 0), {-9, 0}, {9, 0}, {-2, 0}, {-1, 0}, 1},
        {"circle", Form(ObstacleForm::Circle, false), {-70, 0}, {-40, 0}, {-52, 0}, {-1, 0}, 1},
        {"right through a circle", Form(ObstacleForm::Circle, false), {0, 90}, {0, -90}, {0, 52}, {0, 1}, 1},
        {"sphere from inside", Form(ObstacleForm::Circle, true), {0, 0, 10}, {0, 0, 49}, {0, 0, 48}, {0, 0, -1}, 1},
        {"triangle", Form(ObstacleForm::Segment, true), {20, -20, 10}, {40, -20, -10}, {28, -20, 2}, {1, 0, 1}, 1},
        {"seam of a plane", Form(ObstacleForm::Segment, true), {0, 0, 10}, {0, 0, -10}, {0, 0, 2}, {0, 0, 1}, 2},
    };
    for (const auto& c : cases) {
        const COLLISION_INFO info = Sweep(c.shape, c.from, c.to);
        EXPECT_EQ(info.contacts.size(), c.contacts) << c.what;
        EXPECT_LT(info.contactPoint.Distance(c.contact), 0.31) << c.what;
        EXPECT_LT(info.collisionVector.Distance(c.leaving.Normalized()), 0.01) << c.what;
        EXPECT_FALSE(info.resting) << c.what;
    }
}

TEST(Collision, MissesWhatItDoesNotReach)
{
    const struct {
        const char* what;
        OBSTACLE_SHAPE_DATA shape;
        VECTOR3 from, to;
    } cases[] = {
        {"past a segment's end", Form(ObstacleForm::Segment, false), {45, 10}, {65, -10}},
        {"inside a box", Form(ObstacleForm::Rectangle, true), {-40, 0, 0}, {40, 40, 40}},
        {"over a sphere", Form(ObstacleForm::Circle, true), {-70, 0, 53}, {70, 0, 53}},
        {"leaving a circle", Form(ObstacleForm::Circle, false), {51, 0}, {60, 0}},
        {"past a box of no size", Form(ObstacleForm::Rectangle, true, 0), {-9, 1.9f, 1.9f}, {9, 1.9f, 1.9f}},
        {"no elements", {Triangles}, {0, 0, 1}, {0, 0, -1}},
        {"not a number", Form(ObstacleForm::Circle, true), {NAN, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sweep(c.shape, c.from, c.to).timeFraction, COLLISION_INFO::kNoContact) << c.what;
}

TEST(Collision, LeavingAWallIsFreeOrASlide)
{
    const OBSTACLE_SHAPE_DATA wall = Form(ObstacleForm::Segment, false);
    EXPECT_TRUE(Sweep(wall, {0, 1}, {4, 4}).contacts.empty());

    const COLLISION_INFO slide = Sweep(wall, {0, 1}, {4, 4}, true);
    EXPECT_TRUE(slide.resting);
    EXPECT_EQ(slide.timeFraction, 0);
    EXPECT_LT(slide.collisionVector.Distance(VECTOR3{0.8f, 0.6f + 0.2f}.Normalized()), 1e-4);
}

TEST(Collision, TheEarliestObstacleWinsInEitherOrder)
{
    const auto wall = CreateObstacleShape(Form(ObstacleForm::Segment, false));
    const ParticleSweep sweep({0, 0}, {0, 100}, 0, false);
    for (const auto& heights : {std::array{20.0f, 60.0f}, {60.0f, 20.0f}}) {
        COLLISION_INFO info;
        for (const float height : heights)
            EXPECT_TRUE(wall->CollisionTest({0, height}, sweep, info));
        EXPECT_NEAR(info.timeFraction, 0.2, 0.004);
        EXPECT_EQ(info.contacts.size(), 2u);
    }
}

TEST(Collision, ARimMetFromOutsideIsSteepAndHasAnOutwardNormal)
{
    const OBSTACLE_SHAPE_DATA triangle{Triangles, 0, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}};
    const struct {
        ContactFeature feature;
        VECTOR3 at, outward;
    } cases[] = {
        {ContactFeature::EdgeAB, {50, 0, 0}, {0, -1, 0}},
        {ContactFeature::EdgeBC, {50, 50, 0}, {1, 1, 0}},
        {ContactFeature::EdgeAC, {0, 50, 0}, {-1, 0, 0}},
        {ContactFeature::VertexA, {0, 0, 0}, {-1, -1, 0}},
        {ContactFeature::VertexB, {100, 0, 0}, {0.9239f, -0.3827f, 0}},
        {ContactFeature::VertexC, {0, 100, 0}, {-0.3827f, 0.9239f, 0}},
    };
    for (const auto& c : cases) {
        const VECTOR3 outward = c.outward.Normalized();
        const COLLISION_INFO info = Sweep(triangle, c.at + outward * 10 + VECTOR3{0, 0, 1}, c.at + outward);
        ASSERT_EQ(info.contacts.size(), 1u);
        EXPECT_EQ(info.contacts[0].feature, c.feature);
        EXPECT_TRUE(IsSteepAngle(info.contacts[0]));
        EXPECT_LT(GetTriangleContactNormal(info.contacts[0]).Distance(outward), 1e-3);
    }
}

TEST(Collision, AMotionAlongASegmentDrawsANudgeAndEndsEvenWhereTheNudgeIsLost)
{
    SetRandomSeed(1);
    Sweep(Form(ObstacleForm::Segment, false), {0, 1}, {10, 1});
    EXPECT_NE(GetRandomSeed(), 1u);

    Sweep({Segments, 0, {{0, 1e8f}, {100, 1e8f}}}, {0, 1e8f}, {10, 1e8f});
}

TEST(Collision, NothingEscapesAClosedBox)
{
    SetRandomSeed(5);
    for (const bool is3d : {false, true}) {
        const auto box = CreateObstacleShape(Form(ObstacleForm::Rectangle, is3d));
        for (int i = 0; i < 2000; ++i) {
            const VECTOR3 from = RandomPoint(45, is3d);
            const COLLISION_INFO info = Sweep(*box, from, from + RandomPoint(1, is3d).Normalized() * 200);
            const VECTOR3 reach = info.contactPoint.Abs();
            ASSERT_FALSE(info.contacts.empty());
            ASSERT_LE(std::max({reach.x, reach.y, reach.z}), 50);
            ASSERT_NEAR(info.collisionVector.Length(), 1, 1e-4);
        }
    }
}

TEST(Collision, AGridChangesNoResult)
{
    SetRandomSeed(9);
    for (const bool is3d : {false, true}) {
        OBSTACLE_SHAPE_DATA data{is3d ? Triangles : Segments};
        for (int i = 0; i < 60; ++i)
            data.points.push_back(RandomPoint(100, is3d));
        const auto plain = CreateObstacleShape(data);
        const auto withGrid = CreateObstacleShape(data, 16);

        int hits = 0;
        for (int i = 0; i < 2000; ++i) {
            const VECTOR3 from = RandomPoint(110, is3d);
            const VECTOR3 to = from + RandomPoint(15, is3d);
            const COLLISION_INFO expected = Sweep(*plain, from, to);
            const COLLISION_INFO actual = Sweep(*withGrid, from, to);
            ASSERT_EQ(actual.timeFraction, expected.timeFraction);
            ASSERT_EQ(actual.collisionVector, expected.collisionVector);
            hits += !expected.contacts.empty();
        }
        EXPECT_GT(hits, 100);
    }
}

TEST(Collision, AGridOverAVastShapeStaysSmall)
{
    for (const float size : {1e7f, INFINITY, NAN}) {
        const OBSTACLE_SHAPE_DATA data{Segments, 0, {{-50, 0}, {50, 0}, {size, size}, {size, 0}}};
        const COLLISION_INFO info = Sweep(*CreateObstacleShape(data, 8), {0, 10}, {0, -10});
        EXPECT_NEAR(info.timeFraction, 0.4, 0.02) << size;
    }
}

}  // namespace
}  // namespace Zuverida
