#include "editor/shapes/forms/form_painter.h"
#include "form_support.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using namespace FormTesting;

/// The covered cells, counted.
int Covered(CForm& form)
{
    CPainterForm painter(form);
    painter.Rasterize();
    int covered = 0;
    for (int y = 0; y < painter.GetHeight(); ++y)
        for (int x = 0; x < painter.GetWidth(); ++x)
            covered += painter.GetCoverage(x, y) > 0;
    return covered;
}

CForm TwoSquares(float innerLeft, float innerRight)
{
    CForm form = MakeRectangle(0, 0, 100, 100);
    form.AddContour();
    for (const VECTOR2 p :
         {VECTOR2{innerLeft, 30}, VECTOR2{innerRight, 30}, VECTOR2{innerRight, 70}, VECTOR2{innerLeft, 70}})
        form.InsertPoint(MakePoint(p.x, p.y));
    form.GetContour(1).closed = true;
    form.UpdateContours();
    return form;
}

TEST(FormPainter, CoversTheInsideOfOutlinesByTheEvenOddRule)
{
    CForm square = MakeRectangle(0, 0, 100, 100);
    CPainterForm painter(square);
    painter.Rasterize();
    EXPECT_EQ(painter.GetCoverage(50, 50), 1);
    EXPECT_EQ(painter.GetCoverage(0, 50), 0) << "the outline itself";
    EXPECT_EQ(painter.GetCoverage(101, 50), 0) << "outside";
    EXPECT_EQ(Covered(square), 99 * 99);

    CForm ring = TwoSquares(30, 70);
    CPainterForm ringPainter(ring);
    ringPainter.Rasterize();
    EXPECT_EQ(ringPainter.GetCoverage(10, 50), 1);
    EXPECT_EQ(ringPainter.GetCoverage(50, 50), 0) << "a hole";
    // The inner outline belongs to the ring.
    EXPECT_EQ(Covered(ring), 99 * 99 - 39 * 39);

    // Two squares side by side: both interiors, in blocks of every kind.
    CForm apart = MakeRectangle(0, 0, 40, 40);
    apart.AddContour();
    for (const VECTOR2 p : {VECTOR2{60, 0}, VECTOR2{100, 0}, VECTOR2{100, 40}, VECTOR2{60, 40}})
        apart.InsertPoint(MakePoint(p.x, p.y));
    apart.GetContour(1).closed = true;
    apart.UpdateContours();
    EXPECT_EQ(Covered(apart), 2 * 39 * 39);
}

TEST(FormPainter, AnOpenOrThinFormCoversNothing)
{
    CForm open = MakeRectangle(0, 0, 100, 100);
    open.GetContour(0).closed = false;
    open.UpdateContours();
    EXPECT_EQ(Covered(open), 0) << "the border's flood comes in through the gap";

    CForm thin = MakeRectangle(0, 0, 1, 100);
    EXPECT_EQ(Covered(thin), 0);
}

}  // namespace
}  // namespace Zuverida
