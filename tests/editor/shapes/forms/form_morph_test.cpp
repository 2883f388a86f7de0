#include "form_support.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using namespace FormTesting;

CForm Hexagon(float cx, float cy, float r)
{
    CForm form;
    form.SetCurveFlag(false);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * PI_F / 3;
        form.InsertPoint(MakePoint(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    form.GetContour(0).closed = true;
    form.UpdateContours();
    return form;
}

/// The same points around the outline, from any start and in either direction.
void ExpectSamePositions(const CForm& form, const CForm& expected)
{
    ASSERT_EQ(form.GetPointCount(), expected.GetPointCount());
    const int n = expected.GetPointCount();
    const auto near = [](VECTOR2 p, VECTOR2 q) { return (p - q).Length() < 0.01f; };
    for (int offset = 0; offset < n; ++offset)
        for (const int direction : {1, -1}) {
            bool same = true;
            for (int i = 0; i < n && same; ++i)
                same = near(form.GetPoint(i)->position,
                            expected.GetPoint(((offset + direction * i) % n + n) % n)->position);
            if (same)
                return;
        }
    ADD_FAILURE() << "the points differ";
}

TEST(FormMorph, FourPointsGrowIntoSixWithoutChangingTheShapeAtTheStart)
{
    CForm ellipse;
    ellipse.SetEllipse({-50, -30, 50, 30});
    const CForm hexagon = Hexagon(0, 0, 40);

    CForm start;
    start.Morph(ellipse, hexagon, 0);
    EXPECT_EQ(start.GetPointCount(), 6);
    EXPECT_NEAR(Area(start), Area(ellipse), 1) << "the two new points split the ellipse's curves";

    CForm end;
    end.Morph(ellipse, hexagon, 1);
    ExpectSamePositions(end, hexagon);

    CForm middle;
    middle.Morph(ellipse, hexagon, 0.5f);
    const double area = Area(middle);
    EXPECT_GT(area, std::min(Area(ellipse), Area(hexagon)) * 0.9);
    EXPECT_LT(area, std::max(Area(ellipse), Area(hexagon)) * 1.1);
}

TEST(FormMorph, MoreIntoFewerIsFewerIntoMoreTheOtherWay)
{
    CForm ellipse;
    ellipse.SetEllipse({-50, -30, 50, 30});
    const CForm hexagon = Hexagon(0, 0, 40);
    for (const float t : {0.0f, 0.3f, 1.0f}) {
        CForm forwards, backwards;
        forwards.Morph(ellipse, hexagon, t);
        backwards.Morph(hexagon, ellipse, 1 - t);
        ExpectSamePositions(backwards, forwards);
    }
}

TEST(FormMorph, EqualCountsPairThePointsThatLieNearest)
{
    // The same square with its points numbered from another corner and the other way round.
    const CForm a = MakePolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const CForm b = MakePolygon({{110, 110}, {110, 10}, {10, 10}, {10, 110}});
    CForm half;
    half.Morph(a, b, 0.5f);
    ASSERT_EQ(half.GetPointCount(), 4);
    EXPECT_NEAR(Area(half), 10000, 5) << "no point crossed the square";
    ExpectSamePositions(half, MakePolygon({{5, 5}, {105, 5}, {105, 105}, {5, 105}}));
}

TEST(FormMorph, LargeOrDistantOutlinesStillFindTheirMatch)
{
    // Summed distances far beyond 32000.
    const CForm a = Hexagon(0, 0, 30000);
    const CForm b = Hexagon(90000, 50000, 20000);
    CForm end;
    end.Morph(a, b, 1);
    ExpectSamePositions(end, b);
}

TEST(FormMorph, FewPointsIntoManyTakeTheNearestOfEveryChoice)
{
    // A triangle on three of seven points, none of them the first: those three stay where they are all the way.
    const std::vector<VECTOR2> seven = {{0, -100}, {78, -62}, {97, 22}, {43, 90}, {-43, 90}, {-97, 22}, {-78, -62}};
    const CForm many = MakePolygon({seven[0], seven[1], seven[2], seven[3], seven[4], seven[5], seven[6]});
    const CForm triangle = MakePolygon({seven[2], seven[4], seven[6]});
    CForm half;
    half.Morph(triangle, many, 0.5f);
    ASSERT_EQ(half.GetPointCount(), 7);
    for (const int corner : {2, 4, 6}) {
        bool found = false;
        for (int i = 0; i < 7; ++i)
            found = found || (half.GetPoint(i)->position - seven[corner]).Length() < 0.01f;
        EXPECT_TRUE(found) << "corner " << corner << " moved";
    }
}

TEST(FormMorph, ARectangleWithTwoPointsAddedKeepsItsCorners)
{
    // The corners are points 0, 2, 3 and 5 of the six: a choice that moving zeros forward never makes.
    const CForm rectangle = MakePolygon({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
    const CForm six = MakePolygon({{-50, -50}, {0, -80}, {50, -50}, {50, 50}, {0, 80}, {-50, 50}});
    CForm half;
    half.Morph(rectangle, six, 0.5f);
    ExpectSamePositions(half, MakePolygon({{-50, -50}, {0, -65}, {50, -50}, {50, 50}, {0, 65}, {-50, 50}}));
}

}  // namespace
}  // namespace Zuverida
