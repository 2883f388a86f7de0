#include "engine/runtime/geometry/orientation_plane.h"

#include "engine/base/random.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(OrientationPlane, SideTurnsHalfWayOrAcrossASegmentThatTurnsBack)
{
    struct Case {
        VECTOR2 side, a, b, expected;
        int draws;
    };
    const Case cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, {1, 0}, 0},
        {{0, -1}, {0, 0}, {0, 1}, VECTOR2{1, -1}.Normalized(), 0},
        // The side points exactly against the segment's perpendicular: it takes the perpendicular's direction,
        // not that of the nudge alone.
        {{0, 1}, {0, 0}, {1, 0}, {0, -1}, 2},
        {{-1, 0}, {5, 5}, {5, 9}, {1, 0}, 2},
    };
    for (const Case& c : cases) {
        SetRandomSeed(7);
        ORIENTATION_PLANE plane;
        plane.side = c.side;
        plane.BuildPerpendicularHalf(c.a, c.b);
        EXPECT_LT((plane.side - c.expected).Length(), 0.01f) << plane.side.x << ' ' << plane.side.y;
        EXPECT_NEAR(plane.side.Length(), 1, 1e-5f);
        const std::uint32_t after = GetRandomSeed();
        SetRandomSeed(7);
        for (int i = 0; i < c.draws; ++i)
            NextRandom();
        EXPECT_EQ(after, GetRandomSeed()) << "two draws for each nudge";
    }
}

TEST(OrientationPlane, TwistNormalisesTheAxisOnce)
{
    const VECTOR3 directions[] = {{1, 2, 3}, {0.3f, 0.4f, 5}, {7, 1, 1}, {2, 0, 1}, {0.1f, 9, 0.7f}};
    for (const VECTOR3& direction : directions) {
        for (const StripOrientation mode : {StripOrientation::Vertical, StripOrientation::Horizontal}) {
            ORIENTATION_PLANE plane;
            plane.mode = mode;
            plane.UpdateOrientationPlane(direction, 35);
            VECTOR3 untwisted;
            untwisted.SetDirectionRandomized(direction, {0, 1, 0});
            const float half = (mode == StripOrientation::Horizontal ? 125.0f : 35.0f) * DEG_TO_RAD * 0.5f;
            const VECTOR3 axis = direction.Normalized() * FastSin(half);
            const VECTOR3 twisted =
                TransformByQuaternion(QuaternionNormalize({axis.x, axis.y, axis.z, FastCos(half)}), untwisted);
            EXPECT_EQ(plane.normal, twisted) << direction.x << ' ' << direction.y << ' ' << direction.z;
        }
    }
}

}  // namespace
}  // namespace Zuverida
