#include "engine/runtime/state/context.h"
#include "engine/runtime/strips/strip_builder.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// Four units wide, along points from the head to the tail.
std::vector<StripQuad> Widen(const std::vector<VECTOR3>& points, const TRAIL_RENDER& settings, bool is3d,
                             const VECTOR3& view = {0, 0, 1})
{
    StripLine line;
    line.Start(points.front());
    for (const VECTOR3& point : points)
        line.Add(point);
    line.shownTo = line.GetLength();
    std::vector<StripQuad> quads;
    STRIP_BUILDER(settings, is3d).Build(line, 2, view, quads);
    return quads;
}

VECTOR3 TopEdge(const StripQuad& quad)
{
    return quad.corners[1] - quad.corners[0];
}

TEST(StripBuilder, JoinsSegmentsOnTheBisectorOrLeavesThemApart)
{
    const std::vector<VECTOR3> corner = {{10, 10, 0}, {10, 0, 0}, {0, 0, 0}};
    for (const bool is3d : {false, true}) {
        const std::vector<StripQuad> joined = Widen(corner, {}, is3d);
        ASSERT_EQ(joined.size(), 2u);
        EXPECT_LT(joined[0].corners[0].Distance({10 + std::sqrt(2.0f), -std::sqrt(2.0f), 0}), 0.01f);
        EXPECT_LT(joined[0].corners[0].Distance(joined[1].corners[3]), 0.001f);

        const std::vector<StripQuad> apart = Widen(corner, {.uniteSegments = false}, is3d);
        EXPECT_LT(apart[0].corners[0].Distance({10, -2, 0}), 0.01f);
        EXPECT_LT(apart[1].corners[3].Distance({12, 0, 0}), 0.01f);
    }
    EXPECT_TRUE(Widen({{1, 1, 0}}, {}, false).empty());
    for (const StripQuad& quad : Widen({{}, {10, 0, 0}, {}}, {}, false))
        EXPECT_NEAR(TopEdge(quad).Length(), 4, 0.01f) << "a strip that turns back on itself";
}

TEST(StripBuilder, FacesACameraOnAnySideWithoutTwisting)
{
    std::vector<VECTOR3> wave;
    for (float x = 0; x < 200; x += 10)
        wave.push_back({x, 5 * std::sin(x / 30), 3 * std::cos(x / 17)});
    for (const VECTOR3& view : {VECTOR3{0, 0, 1}, VECTOR3{0, 0, -1}, VECTOR3{0, 1, 0}}) {
        for (const StripQuad& quad : Widen(wave, {}, true, view)) {
            EXPECT_NEAR(TopEdge(quad).Length(), 4, 0.02f);
            EXPECT_LT(std::abs(Dot(TopEdge(quad), view)), 0.2f);
            EXPECT_GT(Dot(TopEdge(quad), quad.corners[2] - quad.corners[3]), 15);
        }
    }
}

TEST(StripBuilder, CrossesSeveralPlanesInHalves)
{
    const std::vector<VECTOR3> line = {{10, 0, 0}, {}};
    const std::vector<StripQuad> quads = Widen(line, {.orientation = StripOrientation::Vertical, .planes = 2}, true);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(std::abs(TopEdge(quads[0]).y), 2, 0.01f);
    EXPECT_NEAR(std::abs(TopEdge(quads[2]).z), 2, 0.01f);
    EXPECT_LT(quads[0].start, 0);
    EXPECT_GT(quads[1].start, 0);

    EXPECT_NEAR(std::abs(TopEdge(Widen(line, {.orientation = StripOrientation::Horizontal}, true)[0]).z), 4, 0.01f);
    EXPECT_EQ(Widen(line, {.planes = 2}, true).size(), 1u) << "facing the camera";
}

TEST(PolylineStrip, HasItsEdgesOnTheBisectors)
{
    Context context;
    const VECTOR2 flat[] = {{0, 0}, {10, 0}, {10, 10}};
    POLYLINE_STRIP strip{.width = 2, .planePoints = std::span(flat).first(1)};
    EXPECT_FALSE(BuildPolylineNormals(context, strip));
    strip.planePoints = flat;
    ASSERT_TRUE(BuildPolylineNormals(context, strip));
    EXPECT_EQ(GetPolylineStripEdge(0, strip).left, (VECTOR3{0, 2, 0}));
    EXPECT_LT(GetPolylineStripEdge(1, strip).left.Distance({10 - std::sqrt(2.0f), std::sqrt(2.0f), 0}), 0.001f);
    EXPECT_EQ(GetPolylineStripEdge(2, strip).right, (VECTOR3{12, 10, 0}));

    const VECTOR3 spatial[] = {{0, 5, 0}, {10, 5, 0}, {10, 5, 10}};
    const Matrix3 frames[] = {{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}, {}, {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}};
    strip.points = spatial;
    strip.frames = frames;
    EXPECT_EQ(GetPolylineStripEdge(0, strip).left, (VECTOR3{0, 5, 2}));
    EXPECT_EQ(GetPolylineStripEdge(2, strip).left, (VECTOR3{10, 3, 10}));
    strip.frames = std::span(frames).first(1);
    EXPECT_EQ(GetPolylineStripEdge(2, strip).left, (VECTOR3{8, 5, 10}));
}

TEST(PolylineStrip, DividesEachNormalByItsLengthOnce)
{
    // (1, 6) is a direction whose normal comes out one bit apart when it is multiplied by the reciprocal of the length
    // or normalised a second time.
    Context context;
    const VECTOR2 flat[] = {{0, 0}, {1, 6}, {2, 12}};
    POLYLINE_STRIP strip{.width = 1, .planePoints = flat};
    ASSERT_TRUE(BuildPolylineNormals(context, strip));
    const float length = std::sqrt(37.0f);
    const VECTOR2 expected{-6 / length, 1 / length};
    EXPECT_EQ(strip.normals[0].direction, expected);
    EXPECT_EQ(strip.normals[2].direction, expected);
    EXPECT_EQ(strip.normals[1].direction, (expected + expected) / (expected + expected).Length());
}

TEST(PolylineStrip, BuildsTheQuadOfOneSegment)
{
    const struct {
        VECTOR3 end;
        bool is3d;
        VECTOR3 side;
        VECTOR2 firstInPlane;
    } cases[] = {{{10, 0, 0}, false, {0, -2, 0}, {10, -2}},
                 {{10, 0, 0}, true, {0, 0, 2}, {10, 2}},
                 {{0, 10, 0}, true, {0, 0, 2}, {0, 2}},
                 {{0, -10, 0}, true, {}, {}}};
    for (const auto& c : cases) {
        const SegmentQuad quad = BuildSegmentQuad({}, c.end, 2, c.is3d);
        EXPECT_EQ(quad.corners, (std::array{c.end + c.side, c.end - c.side, -c.side, c.side}));
        EXPECT_EQ(quad.planeCorners[0], c.firstInPlane);
    }
}

}  // namespace
}  // namespace Zuverida
