#include "engine/base/archive.h"
#include "form_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Zuverida {
namespace {

using namespace FormTesting;

void ExpectNear(VECTOR2 actual, VECTOR2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

/// A 2D form drawn once through an owner, so that its view bounds are known.
struct Shown {
    FlatOwner owner;
    CForm form;

    explicit Shown(CForm shape, float zoom = 1)
    {
        owner.zoom = zoom;
        form = std::move(shape);
        form.SetOwner(&owner);
        Redraw();
    }

    /// What the drawing would grow the view bounds by: the outline, the point markers and handles.
    void Redraw()
    {
        form.Draw(0, 0);
        for (const CContour& contour : form.Contours())
            for (const CPset& point : contour.points)
                for (const VECTOR2& v : point.vertices) {
                    const VECTOR2 p = form.ToView(point.position + v);
                    form.ExtendViewBounds(p.x, p.y);
                }
        for (int i = 0; i < form.GetPointCount(); ++i)
            for (const FRECT& r : {form.GetPointRect(i), form.GetHandleRect(false, i), form.GetHandleRect(true, i)}) {
                form.ExtendViewBounds2(r.left, r.top);
                form.ExtendViewBounds2(r.right, r.bottom);
            }
    }

    FORM_HIT Hit(float x, float y)
    {
        FORM_HIT hit;
        form.HitTest(x, y, hit);
        return hit;
    }
};

TEST(Form, NewFormAndItsRecord)
{
    CForm form;
    EXPECT_EQ(form.GetContourCount(), 0);
    EXPECT_TRUE(form.IsCurved());
    EXPECT_TRUE(form.IsTransformed());
    EXPECT_EQ(form.GetScale(), 1.0f);
    EXPECT_EQ(form.GetKind(), -1);

    form.SetEllipse({0, 0, 100, 50});
    form.SetKind(3);
    FormRecord stored;
    form.StoreRecord(stored);
    const Bytes bytes = SaveToBytes(stored);
    FormRecord read;
    LoadFromBytes(read, bytes);
    CForm loaded;
    loaded.LoadRecord(read);
    EXPECT_EQ(loaded.GetKind(), 3);
    ASSERT_EQ(loaded.GetPointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.GetPoint(i)->position, form.GetPoint(i)->position);
        EXPECT_EQ(loaded.GetPoint(i)->vertices.size(), 30u) << "segments are flattened on loading";
    }
}

TEST(Form, EllipseAndRectangleContours)
{
    CForm form;
    form.SetEllipse({0, 0, 100, 50});
    const VECTOR2 positions[] = {{0, 25}, {50, 0}, {100, 25}, {50, 50}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form.GetPoint(i)->position, positions[i]);
    EXPECT_FLOAT_EQ(form.GetPoint(0)->inHandle.y, 13.5f);
    EXPECT_FLOAT_EQ(form.GetPoint(1)->outHandle.x, 27.0f);
    EXPECT_TRUE(form.GetContour(0).closed);

    form.SetCurveFlag(false);
    EXPECT_EQ(form.GetPoint(3)->vertices.size(), 2u) << "straight segments, the last closing the contour";
    ExpectNear(form.GetPoint(3)->vertices.back(), {-50, -25});
}

TEST(Form, OpeningReversingAndRemovingPoints)
{
    CContour contour;
    for (int i = 0; i < 5; ++i)
        contour.points.push_back(MakePoint(static_cast<float>(i), 0, {-1, 0}, {static_cast<float>(i), 1}));
    contour.closed = true;
    SetContourClosed(contour, false, 2);
    const float order[] = {3, 4, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(contour.points[i].position.x, order[i]);

    EXPECT_EQ(ReverseContour(contour, 1), 3);
    EXPECT_EQ(contour.points[0].position.x, 2);
    EXPECT_EQ(contour.points[0].inHandle, (VECTOR2{2, 1})) << "every point's handles are exchanged once";
    EXPECT_EQ(contour.points[2].inHandle, (VECTOR2{0, 1}));

    CForm form = MakeRectangle(0, 0, 10, 10);
    form.AddContour();
    form.InsertPoint(MakePoint(50, 50));
    form.AddContour();
    form.InsertPoint(MakePoint(70, 70));
    ASSERT_EQ(form.GetContourCount(), 3);
    form.RemovePoint(5);
    EXPECT_EQ(form.GetContourCount(), 2);
    EXPECT_EQ(form.GetPointCount(), 5);
    EXPECT_EQ(form.GetNextPointIndex(3), 0) << "closed";
    EXPECT_EQ(form.GetPreviousPointIndex(0), 3);
    EXPECT_EQ(form.GetNextPointIndex(4), -1) << "a contour of one point has no neighbour";
}

TEST(Form, ViewConversionTurnsAboutThePivot)
{
    CForm form;
    struct Case {
        double angle;
        VECTOR2 model, view;
    };
    for (const Case& c : {Case{90, {10, 0}, {0, 10}}, Case{90, {0, 5}, {-5, 0}}, Case{360, {3, 4}, {3, 4}},
                          Case{-720, {3, 4}, {3, 4}}, Case{180, {1, 2}, {-1, -2}}}) {
        form.BeginTransform(0, 0);
        form.Rotate(c.angle - form.GetAngle());
        ExpectNear(form.ToView(c.model), c.view);
    }
    Shown shown(MakeRectangle(0, 0, 10, 10), 2);
    shown.form.SetPivot({5, 5});
    // The pivot is scaled by the zoom only.
    ExpectNear(shown.form.ToView({1, 1}), {12, 12});
}

TEST(Form, InsideFollowsTheEvenOddRuleIn2DButNotIn3D)
{
    CForm ring = MakeRectangle(0, 0, 100, 100);
    ring.AddContour();
    for (const VECTOR2 p : {VECTOR2{30, 30}, VECTOR2{70, 30}, VECTOR2{70, 70}, VECTOR2{30, 70}})
        ring.InsertPoint(MakePoint(p.x, p.y));
    ring.GetContour(1).closed = true;
    ring.UpdateContours();
    Shown flat(ring);
    EXPECT_TRUE(flat.form.IsInside(10, 50));
    EXPECT_FALSE(flat.form.IsInside(50, 50)) << "a hole";
    EXPECT_FALSE(flat.form.IsInside(150, 50));

    FormRecord record;
    ring.StoreRecord(record);
    record.is3d = true;
    for (CContour& contour : record.contours)
        for (CPset& point : contour.points)
            point.is3d = true;
    CForm solid;
    solid.LoadRecord(record);
    Shown spatial(solid);
    EXPECT_TRUE(spatial.form.IsInside(10, 50));
    EXPECT_TRUE(spatial.form.IsInside(50, 50)) << "the contours of a 3D form are separate areas";
}

TEST(Form, HitTestFindsPointsHandlesSegmentsAndMarkers)
{
    CForm shape;
    shape.SetCurveFlag(false);
    for (const VECTOR2 p : {VECTOR2{0, 0}, VECTOR2{100, 0}, VECTOR2{100, 100}, VECTOR2{0, 100}})
        shape.InsertPoint(MakePoint(p.x, p.y, {-10, 0}, {10, 0}));
    shape.GetContour(0).closed = true;
    shape.UpdateContours();
    Shown shown(shape);

    EXPECT_EQ(shown.Hit(50, 50).kind, FormHitKind::Inside) << "an unselected form is only ever hit inside";
    EXPECT_EQ(shown.Hit(1, 1).kind, FormHitKind::Inside);

    shown.form.SetSelected(true);
    shown.Redraw();
    const FORM_HIT point = shown.Hit(101, 99);
    EXPECT_EQ(point.kind, FormHitKind::Point);
    EXPECT_EQ(point.point, 2);
    EXPECT_FLOAT_EQ(point.grabX, 5) << "from the corner of the point's square";

    const FORM_HIT segment = shown.Hit(25, 1);
    EXPECT_EQ(segment.kind, FormHitKind::Segment);
    EXPECT_EQ(segment.point, 0);
    EXPECT_NEAR(segment.t, 0.25, 1e-3);
    EXPECT_EQ(shown.Hit(50, 50).kind, FormHitKind::Inside);

    FORM_HIT kept;
    kept.kind = FormHitKind::Anchor;
    shown.form.HitTest(101, 99, kept);
    EXPECT_EQ(kept.kind, FormHitKind::Anchor) << "the first form that reports a kind keeps it";

    // Markers stand 10 pixels off the bounds; the straight form is drawn curved to offer its handles.
    shown.form.SetCurveFlag(true);
    for (int i = 0; i < 4; ++i)
        shown.form.GetPoint(i)->selected = i == 1;
    shown.Redraw();
    const FORM_HIT handle = shown.Hit(110, 0);
    EXPECT_EQ(handle.kind, FormHitKind::Handle);
    EXPECT_EQ(handle.point, 1);
    EXPECT_EQ(handle.handleSide, 1);
    shown.form.GetPoint(2)->selected = true;
    EXPECT_NE(shown.Hit(110, 0).kind, FormHitKind::Handle) << "two selected points offer no handles";
}

TEST(Form, FrameMarkersAreHitAtAFixedDistanceAtEveryZoom)
{
    for (const float zoom : {0.5f, 1.0f, 4.0f}) {
        Shown shown(MakeRectangle(0, 0, 100, 50), zoom);
        shown.form.SetSelected(true);
        shown.Redraw();
        const auto corner = shown.form.GetCornerMarker(2);
        ExpectNear(corner[1], {100 * zoom + 10, 50 * zoom + 10}, 1e-3f);
        for (const VECTOR2 p : corner) {
            shown.form.ExtendViewBounds2(p.x, p.y);
        }
        const FORM_HIT hit = shown.Hit(100 * zoom + 10, 50 * zoom + 5);
        EXPECT_EQ(hit.kind, FormHitKind::Corner) << zoom;
        EXPECT_EQ(hit.corner, 2) << zoom;
    }
}

TEST(Form, DraggingASegmentBendsItThroughThePointer)
{
    for (const double t : {0.25, 0.75}) {
        CForm form;
        form.InsertPoint(MakePoint(0, 0, {}, {30, 0}));
        form.InsertPoint(MakePoint(100, 0, {-30, 0}, {}));
        const CPset& start = *form.GetPoint(0);
        const VECTOR2 before = start.position + start.Bezier2DPoint(static_cast<float>(t), *form.GetPoint(1));
        form.DragSegment(0, 20, 0, t);
        const VECTOR2 after = start.position + start.Bezier2DPoint(static_cast<float>(t), *form.GetPoint(1));
        ExpectNear(after, before + VECTOR2{0, 20}, 1e-2f);
        // The far handle takes its share of the drag: half of it at 0.25 and 0.75.
        const VECTOR2 farHandle = t < 0.5 ? form.GetPoint(1)->inHandle : form.GetPoint(0)->outHandle;
        EXPECT_NEAR(farHandle.y, 10, 1e-3) << t;
    }
    CForm straight = MakeRectangle(0, 0, 10, 10);
    straight.DragSegment(5, 5, 1, 0.5);
    EXPECT_EQ(straight.GetPoint(1)->position, (VECTOR2{15, 5}));
    EXPECT_EQ(straight.GetPoint(2)->position, (VECTOR2{15, 15}));
}

TEST(Form, EditModeHangsThePointsFromTheirCentreAndBakesThemBack)
{
    CForm form = MakeRectangle(0, 0, 100, 50);
    FormRecord record;
    form.StoreRecord(record);
    record.transformed = false;
    form.LoadRecord(record);
    form.SetEditMode(true);
    ExpectNear(form.GetPivot(), {50, 25});
    ExpectNear(form.GetPoint(0)->position, {-50, -25});
    form.SetEditMode(false);
    EXPECT_FALSE(form.IsTransformed());
    ExpectNear(form.GetPoint(2)->position, {100, 50});

    CForm placed = MakeRectangle(0, 0, 100, 50);
    placed.SetEditMode(true);
    // An already transformed form is not re-based.
    ExpectNear(placed.GetPoint(0)->position, {0, 0});
    placed.SetEditMode(false);
    EXPECT_TRUE(placed.IsTransformed());
}

TEST(Form, TranslatingAnUntransformedFormMovesItsBounds)
{
    CForm form = MakeRectangle(0, 0, 10, 10);
    FormRecord record;
    form.StoreRecord(record);
    record.transformed = false;
    form.LoadRecord(record);
    EXPECT_EQ(form.GetBounds().left, 0);
    form.Translate(5, 7);
    EXPECT_EQ(form.GetBounds().left, 5);
    EXPECT_EQ(form.GetBounds().bottom, 17);
}

TEST(Form, FittingMapsOrMirrorsIntoTheRectangle)
{
    CForm form;
    form.InsertPoint(MakePoint(10, 0, {-2, 1}, {2, 1}));
    form.InsertPoint(MakePoint(30, 20));
    form.SetCurveFlag(false);
    form.FitToRect({30, 0, 10, 20});
    EXPECT_EQ(form.GetPoint(0)->position.x, 30);
    EXPECT_EQ(form.GetPoint(1)->position.x, 10);
    EXPECT_EQ(form.GetPoint(0)->inHandle, (VECTOR2{2, 1}));

    CForm line;
    line.SetCurveFlag(false);
    line.InsertPoint(MakePoint(5, 0));
    line.InsertPoint(MakePoint(5, 10));
    line.FitToRect({20, 0, 40, 10});
    EXPECT_EQ(line.GetPoint(0)->position.x, 20) << "a zero width counts as 0.0001";
}

TEST(Form, FrameResizeInWholeMultiplesAndProportions)
{
    struct Case {
        const char* name;
        bool corner;
        VECTOR2 drag;
        bool whole, keep;
        FRECT expected;
    };
    // A 200 x 100 form dragged by its bottom-right corner or right side.
    const Case cases[] = {
        {"side 2.6 times", false, {320, 0}, true, false, {0, 0, 600, 100}},
        {"side 0.3 times", false, {-140, 0}, true, false, {0, 0, 200, 100}},
        {"corner 2.2 by 1.4", true, {240, 40}, true, false, {0, 0, 400, 200}},
        {"corner in proportion", true, {10, 40}, false, true, {0, 0, 280, 140}},
    };
    for (const Case& c : cases) {
        CForm form = MakeRectangle(0, 0, 200, 100);
        form.MakeReferenceCopy();
        if (c.corner)
            form.ResizeByCorner(c.drag.x, true, c.drag.y, true, false, c.whole, c.keep);
        else
            form.ResizeBySide(2, c.drag.x, true, 0, true, false, c.whole);
        const FRECT b = form.GetBounds();
        EXPECT_NEAR(b.left, c.expected.left, 1e-3) << c.name;
        EXPECT_NEAR(b.right, c.expected.right, 1e-3) << c.name;
        EXPECT_NEAR(b.bottom, c.expected.bottom, 1e-3) << c.name;
        EXPECT_NEAR(form.GetPoint(2)->position.x, c.expected.right, 1e-2) << c.name;
    }

    // A form without width or height still resizes in whole multiples, of 0.0001 then.
    for (const bool corner : {false, true}) {
        CForm line;
        line.SetCurveFlag(false);
        line.InsertPoint(MakePoint(5, 0));
        line.InsertPoint(MakePoint(5, 10));
        line.MakeReferenceCopy();
        if (corner)
            line.ResizeByCorner(30, true, 0, true, false, true);
        else
            line.ResizeBySide(2, 30, true, 0, true, false, true);
        const FRECT b = line.GetBounds();
        ASSERT_TRUE(std::isfinite(b.left) && std::isfinite(b.right) && std::isfinite(b.bottom)) << corner;
        EXPECT_NEAR(b.right, 35, 0.01) << corner;
    }

    CForm symmetric = MakeRectangle(0, 0, 200, 100);
    symmetric.MakeReferenceCopy();
    symmetric.ResizeBySide(2, 10, true, 0, true, true, false);
    EXPECT_NEAR(symmetric.GetBounds().left, -10, 1e-3);

    // A flat form has a reference side of 0, which counts as 0.0001 instead of dividing by zero.
    for (const bool corner : {false, true}) {
        CForm flat = MakeRectangle(0, 0, 200, 0);
        flat.MakeReferenceCopy();
        if (corner)
            flat.ResizeByCorner(10, true, 10, true, false, true);
        else
            flat.ResizeBySide(3, 0, true, 10, true, false, true);
        // So many whole multiples of 0.0001 that the side follows the drag.
        EXPECT_NEAR(flat.GetBounds().bottom, 10, 0.01) << corner;
        EXPECT_TRUE(std::isfinite(flat.GetPoint(2)->position.y)) << corner;
    }
}

}  // namespace
}  // namespace Zuverida
