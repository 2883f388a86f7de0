#include "engine/base/colour.h"
#include "engine/curves/color_table.h"
#include "engine/curves/curve_evaluator.h"
#include "tests/engine/curves/curve_fixtures.h"

#include <gtest/gtest.h>

#include <bit>

namespace Zuverida {
namespace {

TEST(CurveValues, NewParametersStartAtTheirDefaults)
{
    const struct {
        CurveKind kind;
        float low, high;
    } cases[] = {
        {CurveKind::Life, 4.555f, 5.545f},      {CurveKind::Number, 2.25f, 2.75f}, {CurveKind::Spin, 0, 0},
        {CurveKind::Visibility, 100, 100},      {CurveKind::SystemZoom, 1, 1},     {CurveKind::SystemTint, 0, 0},
        {CurveKind::LifeVelocity, 1, 1},        {CurveKind::LifeSize3, 1, 1},      {CurveKind::ShapeCircle, 30, 50},
        {CurveKind::EmissionRange, 1080, 1440},
    };
    for (const auto& c : cases) {
        const CParamLib curve = DefaultCurve(c.kind);
        CFastCompilator2 evaluator;
        evaluator.SetCurve(&curve);
        float low = 0, high = 0;
        evaluator.Evaluate(30, low, high);
        EXPECT_NEAR(low, c.low, 1e-4) << curve.GetDescriptor().caption;
        EXPECT_NEAR(high, c.high, 1e-4) << curve.GetDescriptor().caption;
    }
}

TEST(CurveValues, CurvesAfterTheSecondHaveColoursOfTheirOwn)
{
    const CParamLib sizeOverLife = DefaultCurve(CurveKind::LifeSize3);
    EXPECT_EQ(sizeOverLife.GetCurveColor(0), 0x008F00u);
    EXPECT_EQ(sizeOverLife.GetCurveColor(1), 0xFF0000u);
    EXPECT_EQ(sizeOverLife.GetCurveColor(2), 0x00415Du);

    EXPECT_EQ(DefaultCurve(CurveKind::Life).GetCurveColor(1), 0xFF0000u);
    EXPECT_EQ(DefaultCurve(CurveKind::Color).GetCurveColor(0), 0x0000FFu);
}

TEST(CurveValues, InterpolatesInAnyOrderAndHoldsAtTheEnds)
{
    CParam curve;
    AddCorners(curve, 0, {{10, 10}, {60, 30}, {80, 0}});
    CCompilator evaluator(curve, 0);
    for (const VECTOR2 c : {VECTOR2{35, 20}, {70, 15}, {100, 0}, {20, 14}, {0, 10}, {5, 10}, {70, 15}})
        EXPECT_FLOAT_EQ(evaluator.Evaluate(c.x), c.y * 0.01f) << c.x;

    curve.SetEnabled(false);
    EXPECT_EQ(evaluator.Evaluate(35), 100);
}

TEST(CurveValues, EveryEvaluatorAndTableFollowsAnEdit)
{
    CParamLifeSize curve;
    AddCorners(curve, 0, {{0, 100}, {100, 200}});
    CCompilator first(curve, 0), second(curve, 0);
    CCompilatorArray table;
    const auto expectMiddle = [&](float value) {
        RecompileIfChanged(table, curve, 101);
        EXPECT_NEAR(first.Evaluate(50), value, 1e-4);
        EXPECT_NEAR(second.Evaluate(50), value, 1e-4);
        EXPECT_NEAR(table.GetCyclicValue(50), value, 1e-4);
    };
    expectMiddle(1.5f);
    const CParamLifeSize before = curve;

    curve.InsertPoint(50, 700, 1);
    curve.UpdateSegments();
    expectMiddle(7);

    curve.DeletePoint(2);
    curve.DeletePoint(1);
    expectMiddle(1);

    curve = before;
    expectMiddle(1.5f);
}

TEST(CurveValues, RangesAreOrderedExceptForShapes)
{
    CParamLib curve = DefaultCurve(CurveKind::ShapeEllipse);
    CFastCompilatorEmitter shape;
    CFastCompilatorMinMax range;
    shape.SetCurve(&curve);
    range.SetCurve(&curve);
    VECTOR2 result;

    shape.Evaluate(0, result.x, result.y);
    EXPECT_EQ(result, (VECTOR2{50, 30}));
    range.EvaluatePairScaled(0, 0.5f, result.x, result.y);
    EXPECT_EQ(result, (VECTOR2{15, 25}));
    curve.SetEditableCurves(0b10);
    shape.Evaluate(0, result.x, result.y);
    EXPECT_EQ(result, (VECTOR2{30, 30}));
}

TEST(CurveTable, AFactorOfAboutOneIsNotApplied)
{
    for (const auto& [value, active] : {std::pair{100.0f, false}, {101.0f, false}, {103.0f, true}, {97.0f, true}}) {
        CParamLifeVisibility curve;
        AddCorners(curve, 0, {{0, value}});
        CCompilatorArray table;
        CCompilatorArrayVisible visibility;
        table.Compile(curve, 500);
        visibility.Compile(curve, 500);
        EXPECT_EQ(table.active, active) << value;
        EXPECT_FLOAT_EQ(table.GetCyclicValue(7), value / 100);
        EXPECT_TRUE(visibility.active);
    }
}

TEST(CurveTable, GoesOffWithTheLinkedCurve)
{
    CParamVisibility base;
    CParamLifeVisibility overLife;
    AddCorners(overLife, 0, {{0, 50}});
    overLife.SetLinkedCurve(&base);
    CCompilatorArrayVisible table;
    for (const bool on : {true, false, true}) {
        base.SetEnabled(on);
        RecompileIfChanged(table, overLife, 500);
        EXPECT_EQ(table.active, on);
        EXPECT_EQ(table.GetCyclicValue(0), on ? 0.5f : 1.0f);
    }
}

TEST(CurveTable, RepeatsByTheCyclePeriod)
{
    CParamLifeSize curve;
    AddCorners(curve, 0, {{0, 0}, {100, 499}});
    CCompilatorArray table;
    table.Compile(curve, 500);
    EXPECT_NEAR(table.GetCyclicValue(499), 4.99, 1e-4);
    EXPECT_NEAR(table.GetCyclicValue(500), 4.99, 1e-4);
    EXPECT_EQ(table.GetCyclicValue(501), 0);
    EXPECT_EQ(table.GetValue(500), 0);

    curve.SetCyclePeriod(0.5f);
    RecompileIfChanged(table, curve, 500);
    EXPECT_NEAR(table.GetCyclicValue(100), 2, 1e-4);
    EXPECT_NEAR(table.GetValue(300), 1, 1e-4);
}

TEST(CurveTable, SizeCurvesOutOfUseRepeatOneInUse)
{
    CParamLifeSize3 curve;
    for (int i = 0; i < 3; ++i)
        AddCorners(curve, i, {{0, 200.0f + 100 * i}});
    const VECTOR3 byMask[] = {{2, 2, 2}, {3, 3, 3}, {2, 3, 2}, {4, 4, 4}, {2, 4, 4}, {4, 3, 4}, {2, 3, 4}};
    for (unsigned mask = 1; mask <= 7; ++mask) {
        curve.SetEditableCurves(mask);
        CCompilatorArraySize table;
        table.Compile(curve, 10);
        VECTOR3 size;
        table.EvaluateSizeTables(3, size.x, size.y, size.z);
        EXPECT_LT(size.Distance(byMask[mask - 1]), 1e-5) << mask;
    }
}

TEST(ColorTable, BlendsBetweenStopsThenWithParticleAndEmitter)
{
    CParamColor curve;
    const auto addStop = [&](float x, std::uint32_t hue) {
        curve.InsertPoint(x, 0)->position.y = std::bit_cast<float>(MakeHsv(hue, 255, 255));
    };
    CCompilatorArrayColor table;
    addStop(0, 0);
    table.Compile(curve, 101);
    EXPECT_EQ(table.GetColor(70, 1), 0xFFFF0000);

    addStop(80, 240);
    addStop(80, 120);
    RecompileIfChanged(table, curve, 101);
    EXPECT_EQ(table.GetColor(40, 1), 0xFF7F007F);
    EXPECT_EQ(table.GetColor(90, 1), 0xFF00FF00);
    EXPECT_EQ(table.GetColor(70, 2), 0xFF7F007F);
    EXPECT_EQ(table.GetColor(NAN, 1), 0xFFFF0000);

    EXPECT_EQ(table.GetCompiledColor(0, 1, 0x332211FF, 0, 0), 0xFF112233);
    EXPECT_EQ(table.GetCompiledColor(0, 1, 0, 0.5f, MakeColor(1, 100, 200)), 0xFF803264);
}

}  // namespace
}  // namespace Zuverida
