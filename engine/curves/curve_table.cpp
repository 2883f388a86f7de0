#include "engine/curves/curve_table.h"

#include "engine/curves/curve_evaluator.h"

namespace Zuverida {
namespace {

bool IsNeutralFactor(double value)
{
    return value >= 0.98 && value <= 1.02;
}

/// The curve that fills table `wanted`: its own if that is in use, else the first of the stand-ins that is.
int CurveInUse(const CParamLib& curve, int wanted, std::initializer_list<int> standIns)
{
    if (curve.IsEditable(wanted))
        return wanted;
    const auto standIn = std::ranges::find_if(standIns, [&](int index) { return curve.IsEditable(index); });
    return standIn != standIns.end() ? *standIn : wanted;
}

}  // namespace

void CCompilatorArray::CompileCurve(const CParamLib& curve, int curveIndex, int sampleCount)
{
    *this = {};
    source = TableSource::Of(curve, sampleCount);
    if (!curve.IsEnabled())
        return;

    constant = sampleCount <= 1 || curve.IsConstant();
    if (constant) {
        constantValue = curve.ScaleValue(curve.GetConstantValue());
        active = !IsNeutralFactor(constantValue);
        return;
    }

    active = true;
    count = static_cast<unsigned>(sampleCount);
    cyclePeriod = curve.GetCyclePeriod();
    table.resize(count + 1);
    const float step = SampleStep(sampleCount);
    CCompilator evaluator(curve, curveIndex);
    for (unsigned i = 0; i < count; ++i)
        table[i] = evaluator.Evaluate(static_cast<float>(i) * step);
    table[count] = table[count - 1];
}

void CCompilatorArrayVisible::Compile(const CParamLib& curve, int sampleCount)
{
    CCompilatorArray::Compile(curve, sampleCount);
    active = curve.IsEnabled();
    if (!active)
        constantValue = 1.0f;
}

void CCompilatorArrayInterval::Compile(const CParamLib& curve, int sampleCount)
{
    CompileCurve(curve, CurveInUse(curve, 0, {1, 2}), sampleCount);
    second.CompileCurve(curve, CurveInUse(curve, 1, {2, 0}), sampleCount);
}

void CCompilatorArray3N::Compile(const CParamLib& curve, int sampleCount)
{
    CCompilatorArrayInterval::Compile(curve, sampleCount);
    // Without its own curve the first table follows the third before the second.
    if (!curve.IsEditable(0) && curve.IsEditable(1) && curve.IsEditable(2))
        CompileCurve(curve, 2, sampleCount);
    third.CompileCurve(curve, CurveInUse(curve, 2, {0, 1}), sampleCount);
}

}  // namespace Zuverida
