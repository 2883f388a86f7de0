#include "editor/shapes/forms/boolean_form.h"
#include "form_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Zuverida {
namespace {

using namespace FormTesting;

struct Combined {
    CForm result;
    double area = 0;
    int contours = 0;
    int points = 0;
};

Combined Combine(const CForm& a, const CForm& b, bool keepA, bool keepB)
{
    Combined combined;
    CBooleanForm(a, b).Apply(combined.result, keepA, keepB);
    combined.area = Area(combined.result);
    combined.contours = combined.result.GetContourCount();
    combined.points = combined.result.GetPointCount();
    return combined;
}

/// Half of a circle of radius 50 about the origin, above (y < 0) or below the x axis, closed by its diameter.
CForm HalfDisc(bool above)
{
    constexpr float r = 50, k = 0.5523f * r;
    const float s = above ? -1 : 1;
    CForm form;
    form.InsertPoint(MakePoint(-r, 0, {}, {0, s * k}));
    form.InsertPoint(MakePoint(0, s * r, {-k, 0}, {k, 0}));
    form.InsertPoint(MakePoint(r, 0, {0, s * k}, {}));
    form.GetContour(0).closed = true;
    form.UpdateContours();
    return form;
}

struct AreaCase {
    const char* name;
    bool keepA, keepB;
    double area;
    int contours;
};

TEST(BooleanForm, OverlappingRectanglesGiveTheAreasCountedByHand)
{
    // A 100 x 100 square and another moved by (50, 50): they share a 50 x 50 square.
    for (const bool curved : {false, true}) {
        const CForm a = MakeRectangle(0, 0, 100, 100, curved);
        const CForm b = MakeRectangle(50, 50, 150, 150, curved);
        for (const AreaCase& c :
             {AreaCase{"union", false, false, 17500, 1}, AreaCase{"intersection", true, true, 2500, 1},
              AreaCase{"A minus B", false, true, 7500, 1}, AreaCase{"B minus A", true, false, 7500, 1}}) {
            const Combined combined = Combine(a, b, c.keepA, c.keepB);
            EXPECT_NEAR(combined.area, c.area, 1) << c.name << (curved ? " curved" : " straight");
            EXPECT_EQ(combined.contours, c.contours) << c.name;
        }
    }
    const CForm a = MakeRectangle(0, 0, 100, 100), b = MakeRectangle(50, 50, 150, 150);
    EXPECT_EQ(Combine(a, b, false, false).points, 8);
    EXPECT_EQ(Combine(a, b, true, true).points, 4);
    EXPECT_EQ(Combine(a, b, false, true).points, 6);
}

TEST(BooleanForm, SquaresSharingASideJoinAlongIt)
{
    const CForm a = MakeRectangle(0, 0, 100, 100), b = MakeRectangle(100, 0, 200, 100);
    const CBooleanForm probe(a, b);
    int overlaps = 0;
    for (const auto& contour : probe.GetCrossA().contours)
        for (const auto& entry : contour->entries)
            overlaps += entry->overlap ? 1 : 0;
    EXPECT_EQ(overlaps, 2) << "the shared side has a crossing at each end";

    const Combined joined = Combine(a, b, false, false);
    EXPECT_NEAR(joined.area, 20000, 1);
    EXPECT_EQ(joined.contours, 1);
    EXPECT_NEAR(Combine(a, b, false, true).area, 10000, 1);
    EXPECT_NEAR(Combine(a, b, true, false).area, 10000, 1);
    EXPECT_NEAR(Combine(a, b, true, true).area, 0, 1);
}

TEST(BooleanForm, HalfDiscsSharingTheirDiameterMakeOneDisc)
{
    const CForm above = HalfDisc(true), below = HalfDisc(false);
    const double half = Area(above);
    ASSERT_NEAR(half, PI_D * 50 * 50 / 2, 5);
    ASSERT_NEAR(Area(below), half, 0.5);

    const Combined disc = Combine(above, below, false, false);
    EXPECT_NEAR(disc.area, 2 * half, 2);
    EXPECT_EQ(disc.contours, 1);
    EXPECT_NEAR(Combine(above, below, false, true).area, half, 2);
    EXPECT_NEAR(Combine(above, below, true, true).area, 0, 2);
}

TEST(BooleanForm, OverlappingCirclesKeepTheirCurves)
{
    CForm a, b;
    a.SetEllipse({-50, -50, 50, 50});
    b.SetEllipse({10, -50, 110, 50});
    const double areaA = Area(a), areaB = Area(b);
    const Combined both = Combine(a, b, true, true);
    const Combined either = Combine(a, b, false, false);
    const Combined aOnly = Combine(a, b, false, true);
    // The lens of two circles of radius 50 whose centres lie 60 apart, as the textbook formula gives it.
    const double lens = 2 * 50 * 50 * std::acos(0.6) - 30 * std::sqrt(4 * 50 * 50 - 60 * 60);
    EXPECT_NEAR(both.area, lens, lens * 0.02);
    EXPECT_NEAR(either.area + both.area, areaA + areaB, 3);
    EXPECT_NEAR(aOnly.area, areaA - both.area, 3);
    EXPECT_EQ(both.contours, 1);
}

TEST(BooleanForm, ContourCrossingItselfCountsBothLoops)
{
    // A bow tie: two triangles of 2500 that meet at (50, 50). The rectangle covers x 60 to 110.
    const CForm tie = MakePolygon({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    const CForm right = MakeRectangle(60, -10, 110, 110);
    ASSERT_NEAR(Area(tie), 5000, 1);
    EXPECT_NEAR(Combine(tie, right, true, true).area, 2400, 1);
    EXPECT_NEAR(Combine(tie, right, false, true).area, 2600, 1);
    EXPECT_NEAR(Combine(tie, right, true, false).area, 6000 - 2400, 1);
    EXPECT_NEAR(Combine(tie, right, false, false).area, 5000 + 6000 - 2400, 1);
}

TEST(BooleanForm, FormsThatDoNotCrossAreTakenWholeOrNotAtAll)
{
    const CForm outer = MakeRectangle(0, 0, 100, 100), inner = MakeRectangle(20, 20, 40, 40);
    EXPECT_NEAR(Combine(outer, inner, false, false).area, 10000, 1);
    EXPECT_NEAR(Combine(outer, inner, true, true).area, 400, 1);
    const Combined nothing = Combine(inner, outer, false, true);
    EXPECT_EQ(nothing.contours, 0) << "what is left of A inside B is no contour at all";
    EXPECT_NEAR(Combine(outer, inner, false, true).area, 9600, 1) << "a hole";
}

TEST(BooleanForm, SegmentLinesCrossOverlapOrMiss)
{
    struct Case {
        const char* name;
        VECTOR2 p0, p1, q0, q1;
        int result;
        VECTOR2 first, second;
    };
    const Case cases[] = {
        {"right angle", {0, 0}, {10, 0}, {5, -5}, {5, 5}, 1, {5, 0}, {}},
        {"slanted", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}, {}},
        {"collinear", {0, 0}, {10, 10}, {2, 2}, {6, 6}, 2, {2, 2}, {6, 6}},
        {"horizontal overlap", {0, 5}, {10, 5}, {4, 5}, {20, 5}, 2, {4, 5}, {10, 5}},
        {"vertical overlap", {3, 0}, {3, 10}, {3, 12}, {3, 6}, 2, {3, 6}, {3, 10}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, 0, {}, {}},
        {"apart", {0, 0}, {10, 0}, {20, -5}, {20, 5}, 0, {}, {}},
        {"end to end", {0, 0}, {10, 0}, {10, 0}, {20, 0}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        VECTOR2 out[2];
        ASSERT_EQ(IntersectSegmentLines(c.p0, c.p1, c.q0, c.q1, out), c.result) << c.name;
        if (c.result >= 1) {
            EXPECT_NEAR(out[0].x, c.first.x, 1e-4) << c.name;
            EXPECT_NEAR(out[0].y, c.first.y, 1e-4) << c.name;
        }
        if (c.result == 2) {
            EXPECT_NEAR(out[1].x, c.second.x, 1e-4) << c.name;
            EXPECT_NEAR(out[1].y, c.second.y, 1e-4) << c.name;
        }
    }
}

TEST(BooleanForm, TwoCrossingsOnOneSubSegmentAreInOrderAlongIt)
{
    // The long side of A is one straight piece that B's zigzag crosses four times, the far ones found first.
    const CForm a = MakeRectangle(0, 0, 100, 40);
    const CForm b = MakePolygon({{90, -10}, {80, 10}, {70, -10}, {60, 10}, {50, -10}, {50, -20}, {95, -20}});
    const CBooleanForm probe(a, b);
    const auto& entries = probe.GetCrossA().contours.front()->entries;
    float last = -1;
    int crossings = 0;
    for (const auto& entry : entries) {
        if (!entry->partner)
            continue;
        EXPECT_GT(entry->parameter, last);
        last = entry->parameter;
        ++crossings;
    }
    EXPECT_EQ(crossings, 4);
    EXPECT_NEAR(Combine(a, b, true, true).area, 2 * 10 * 10 / 2.0, 1) << "two little triangles";
}

}  // namespace
}  // namespace Zuverida
