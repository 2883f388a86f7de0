#include "engine/base/archive.h"
#include "engine/curves/curve_flattening.h"
#include "tests/engine/curves/curve_fixtures.h"

#include <gtest/gtest.h>

#include <bit>

namespace Zuverida {
namespace {

TEST(CurveEditing, InsertsInPlaceUpToItsCapacity)
{
    CParam curve;
    AddCorners(curve, 0, {{0, 1}, {50, 2}});
    const CPset* inserted = curve.InsertPoint(20, 7, 1);
    EXPECT_EQ(inserted, curve.GetPoint(0, 1));
    EXPECT_EQ(inserted->inHandle, (VECTOR2{-10, 0}));
    EXPECT_EQ(curve.GetPoint(0, 2)->position.y, 2);

    while (curve.InsertPoint(100, 0)) {
    }
    curve.DeletePoint(100);
    curve.DeletePoint(-1);
    EXPECT_EQ(curve.GetPointCount(), 100);
    EXPECT_EQ(curve.InsertPoint2(0, 0), nullptr);
    curve.ResetToDefault();
    EXPECT_EQ(curve.GetPointCount(), 100) << "a full curve takes no default point";
}

TEST(CurveEditing, AResetAddsASharpPointAfterAPlainCurvesAndEmptiesTheOthers)
{
    CParam plain;
    CParamInterval interval;
    for (CParamLib* curve : std::initializer_list<CParamLib*>{&plain, &interval}) {
        for (int index = 0; index < curve->GetCurveCount(); ++index)
            AddCorners(*curve, index, {{0, 1}, {50, 2}});
        curve->ResetToDefault();
    }
    ASSERT_EQ(plain.GetPointCount(0), 3);
    EXPECT_EQ(plain.GetPoint(0, 1)->position, (VECTOR2{50, 2}));
    EXPECT_EQ(plain.GetPoint(0, 2)->position, (VECTOR2{0, 100}));
    EXPECT_TRUE(plain.GetPoint(0, 2)->sharp);
    for (int index = 0; index < 2; ++index) {
        ASSERT_EQ(interval.GetPointCount(index), 1) << index;
        EXPECT_EQ(interval.GetPoint(index, 0)->position, (VECTOR2{0, 100})) << index;
    }
}

TEST(CurveEditing, AColourStopInheritsTheColourBeforeIt)
{
    CParamColor curve;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(curve.InsertPoint(0, 5)->position.y), 0x00BC8800u);
    curve.ResetToDefault();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(curve.InsertPoint(50, 5)->position.y), 0x4B7FFFFFu);
}

TEST(CurveEditing, SelectionWalksTheCurvesInUseAndSparesFirstPoints)
{
    CParamLifeSize3 curve;
    for (int i = 0; i < 3; ++i)
        AddCorners(curve, i, {{0, i * 10.0f}, {100, i * 10.0f + 1}});
    curve.SetEditableCurves(0b101);

    for (const float expected : {0, 1, 20, 21, 0})
        EXPECT_EQ(curve.SelectNext()->position.y, expected);
    EXPECT_FALSE(curve.HasSelectionAfterFirst());
    EXPECT_EQ(curve.SelectPrevious()->position.y, 21);
    EXPECT_EQ(curve.FindSelected(), 5);

    curve.SetEditableCurves(0b011);
    EXPECT_FALSE(curve.HasSelection());
    curve.SelectAll();
    curve.DeleteSelected();
    EXPECT_EQ(curve.GetSelectedCount(), 3);
    EXPECT_EQ(curve.GetPointCount(2), 1);
}

TEST(CurveEditing, IsConstantOnlyWhileEveryCurveInUseIsOneLevelLine)
{
    CParamInterval curve;
    AddCorners(curve, 0, {{0, 4}, {100, 4}});
    AddCorners(curve, 1, {{0, 5}});
    EXPECT_FALSE(curve.IsConstant());
    curve.SetEditableCurves(0b10);
    EXPECT_TRUE(curve.IsConstant());
    EXPECT_EQ(curve.GetConstantValue(), 5);

    curve.SetEditableCurves(0b01);
    for (CPset& point : curve.GetPoints()) {
        point.outHandle.y = 0.1f;
        EXPECT_TRUE(curve.IsConstant());
        point.sharp = false;
        EXPECT_FALSE(curve.IsConstant());
        point.sharp = true;
    }
}

TEST(CurveEditing, SeveralCurvesAreConstantOnlyWithFlatHandlesFromTheFirstPointOn)
{
    CParamLifeSize3 curve;
    for (const int index : {0, 1, 2})
        AddCorners(curve, index, {{0, 4}});
    curve.SetEditableCurves(0b101);
    EXPECT_TRUE(curve.IsConstant());
    for (VECTOR2 CPset::*handle : {&CPset::inHandle, &CPset::outHandle}) {
        CPset& alone = curve.GetPoints(2)[0];
        (alone.*handle).y = 0.1f;
        EXPECT_TRUE(curve.IsConstant()) << "a corner";
        alone.sharp = false;
        EXPECT_FALSE(curve.IsConstant());
        alone = curve.GetPoints(0)[0];
    }

    CParamInterval two;
    AddCorners(two, 0, {{0, 4}});
    two.GetPoints()[0].sharp = false;
    two.GetPoints()[0].inHandle.y = 0.1f;
    EXPECT_TRUE(two.IsConstant()) << "nothing comes before the first point";
}

TEST(CurveEditing, RangeOfSeveralCurvesReadsTheSecondUnlessTheFirstIsChosen)
{
    CParamLifeSize3 curve;
    AddCorners(curve, 0, {{0, 10}});
    AddCorners(curve, 1, {{0, 20}});
    AddCorners(curve, 2, {{0, 30}});
    const struct {
        unsigned mask;
        float low, high;
    } cases[] = {{0b011, 10, 20}, {0b001, 10, 10}, {0b010, 20, 20}, {0b101, 20, 20}, {0b111, 20, 20}, {0b100, 20, 20}};
    for (const auto& c : cases) {
        curve.SetEditableCurves(c.mask);
        float low = 0, high = 0;
        curve.GetRange(0, low, high);
        EXPECT_EQ(low, c.low) << c.mask;
        EXPECT_EQ(high, c.high) << c.mask;
    }
}

TEST(CurveEditing, ACopyIsCutAtTheGridAsAReadRecordIs)
{
    // A new curve is cut far above its grid until its record is first written.
    CParamLifeSize3 source;
    AddCorners(source, 0, {{0, 10}, {100, 10}});
    source.GetPoints()[0].sharp = false;
    source.GetPoints()[0].outHandle = {30, 1000};
    source.gridStep.y = 50;
    source.gridCount.y = 2;
    source.UpdateSegments();
    const int top = source.GetGridTop();
    ASSERT_GT(source.valueLimit, top);

    CParamLifeSize3 written = source, read;
    LoadFromBytes(read, SaveToBytes(written));
    CParamLifeSize3 copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.valueLimit, top);
    EXPECT_EQ(copy.GetPoints()[0].vertices, read.GetPoints()[0].vertices);
    float highest = 0;
    for (const VECTOR2& vertex : copy.GetPoints()[0].vertices)
        highest = std::max(highest, copy.GetPoints()[0].position.y + vertex.y);
    EXPECT_FLOAT_EQ(highest, static_cast<float>(top));
    // The source was written to make the copy, so the two records agree.
    EXPECT_EQ(source.valueLimit, top);
    EXPECT_EQ(SaveToBytes(source), SaveToBytes(copy));
}

TEST(CurveEditing, LinearRangeIsOrdered)
{
    CParamInterval curve;
    AddCorners(curve, 0, {{0, 10}, {50, 20}});
    AddCorners(curve, 1, {{0, 2}});
    float low = 0, high = 0;
    curve.GetRange(25, low, high);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 15);
    EXPECT_EQ(curve.ValueAtLinear(80), 20);

    CParam late;
    AddCorners(late, 0, {{20, 30}, {40, 50}});
    EXPECT_EQ(late.ValueAtLinear(10), 20) << "before the first point";
}

TEST(CurveEditing, CopyFromAnotherKindKeepsItsOwnKindAndLink)
{
    CParamLib source = DefaultCurve(CurveKind::Interval);
    CParamSize size;
    CParamLifeSize3 copy;
    copy.SetLinkedCurve(&size);
    copy.CopyFrom(source);

    EXPECT_EQ(copy.GetCurveCount(), 3);
    EXPECT_EQ(copy.GetPointCount(1), 1);
    EXPECT_EQ(copy.GetPointCount(2), 0);
    EXPECT_EQ(copy.GetEditableCurves(), 0b11u);
    EXPECT_FLOAT_EQ(copy.ScaleValue(100), 1);
    EXPECT_EQ(copy.GetLinkedCurve(), &size);
    EXPECT_EQ(CParamLib(copy).GetLinkedCurve(), nullptr);
}

TEST(CurvePoint, HandlesRescaleAndAlign)
{
    CPset flat;
    flat.outHandle = {9, 6};
    flat.RescaleHandles(3);
    EXPECT_EQ(flat.outHandle, (VECTOR2{3, 2}));
    flat.inHandle = {-4, 3};
    flat.AlignHandles(false);
    EXPECT_EQ(flat.outHandle, (VECTOR2{4, -3}));

    CPset spatial(true);
    spatial.SetOutHandle3d({0, 0, 2});
    spatial.SetInHandle3d({3, 4, 0});
    spatial.AlignHandles(true);
    EXPECT_EQ(spatial.InHandle3d(), (VECTOR3{0, 0, -5}));
}

TEST(CurveFlattening, WildHandlesStillGiveAFunctionOfTimeWithinTheLimit)
{
    const struct {
        const char* what;
        VECTOR2 out, in;
    } cases[] = {
        {"past the end", {200, 10}, {100, 0}},
        {"before the start", {-100, 5}, {-200, 0}},
        {"a loop", {90, 5}, {-90, -5}},
        {"above and below", {10, 300}, {-10, -900}},
    };
    for (const auto& c : cases) {
        CPset start, end;
        start.position = {10, 90};
        start.outHandle = c.out;
        end.position = {60, 40};
        end.inHandle = c.in;
        const std::vector<VECTOR2> line = FlattenCurveSegment(start, end, 100);
        EXPECT_EQ(line.front(), (VECTOR2{0, 0})) << c.what;
        EXPECT_EQ(line.back(), (VECTOR2{50, -50})) << c.what;
        EXPECT_TRUE(std::ranges::is_sorted(line, {}, &VECTOR2::x)) << c.what;
        EXPECT_TRUE(std::ranges::all_of(line, [](VECTOR2 v) { return v.y >= -90 && v.y <= 10; })) << c.what;
    }
}

TEST(CurveFlattening, FindsTheParameterOfASpotOnASegment)
{
    CPset points[2];
    points[0].outHandle = {20, 60};
    points[1].position = {100, 100};
    points[1].inHandle = {-40, 0};
    for (const float t : {0.1f, 0.5f, 0.83f}) {
        const VECTOR2 spot = points[0].Bezier2DPoint(t, points[1]);
        EXPECT_NEAR(FindSegmentParameter(points, 0, kEveryPiece, spot.x, spot.y), t, 0.002);
        EXPECT_NEAR(points[0].FindNearestParameter(spot, points[1]), t, 0.002);
    }
    EXPECT_EQ(FindSegmentParameter(points, 1, kEveryPiece, 0, 0), -1);
}

}  // namespace
}  // namespace Zuverida
