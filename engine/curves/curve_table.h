#pragma once

#include "engine/base/math.h"
#include "engine/curves/curve.h"

#include <cstdint>
#include <vector>

namespace Zuverida {

/// What a table was compiled from, so that it can tell when it is out of date.
struct TableSource {
    std::uint64_t revision = 0;
    int sampleCount = 0;
    bool enabled = false;

    static TableSource Of(const CParamLib& curve, int count) { return {curve.GetRevision(), count, curve.IsEnabled()}; }
    bool operator==(const TableSource&) const = default;
};

/// Percent between two of at least two samples that span 0 to 100.
inline float SampleStep(int sampleCount)
{
    return static_cast<float>(100.0 / (sampleCount - 1));
}

/// A curve over the particle's life as equally spaced, scaled samples: a lookup per particle is one array read.
///
/// A table is a plain value that keeps no pointer to its curve; its owner hands it the same curve every time.
class CCompilatorArray {
public:
    /// False when the property need not be applied: it is switched off or a constant factor of about 1.
    bool active = false;
    /// Every position gives `constantValue`.
    bool constant = true;
    float constantValue = 0.0f;

    /// Samples the first curve at `sampleCount` positions from 0 to 100 percent.
    void Compile(const CParamLib& curve, int sampleCount) { CompileCurve(curve, 0, sampleCount); }
    /// Samples any curve of the parameter.
    void CompileCurve(const CParamLib& curve, int curveIndex, int sampleCount);
    bool IsCurrent(const CParamLib& curve, int sampleCount) const
    {
        return source == TableSource::Of(curve, sampleCount);
    }

    /// The value at a sample position (0..sampleCount), repeating by the curve's cycle period.
    float GetCyclicValue(int position) const { return constant ? constantValue : Sample(position, count + 1); }
    /// What the property is multiplied by there: 1 while the table need not be applied.
    float GetFactor(int position) const { return active ? GetCyclicValue(position) : 1.0f; }
    /// As GetCyclicValue, except that position `sampleCount` already starts the next cycle.
    float GetValue(int position) const { return constant ? constantValue : Sample(position, count); }

private:
    float Sample(int position, unsigned cycleLength) const
    {
        if (cyclePeriod != 1.0f)
            position = TruncateToInt(static_cast<float>(position) / cyclePeriod);
        const auto index = static_cast<unsigned>(position);
        return table[index < cycleLength ? index : index % cycleLength];
    }

    unsigned count = 0;
    float cyclePeriod = 1.0f;
    /// `count` samples and the last one again; empty while constant.
    std::vector<float> table;
    TableSource source;
};

/// Visibility over life: applied even at a factor of 1, and fully visible while switched off.
class CCompilatorArrayVisible : public CCompilatorArray {
public:
    void Compile(const CParamLib& curve, int sampleCount);
};

/// Opacity needs no rules of its own.
using CCompilatorArrayTrailAlpha = CCompilatorArray;

/// The tables of an interval parameter. The one whose curve is not in use repeats the other.
class CCompilatorArrayInterval : public CCompilatorArray {
public:
    CCompilatorArray second;

    void Compile(const CParamLib& curve, int sampleCount);
};

/// The tables of a parameter with three curves. Those whose curves are not in use repeat one that is.
class CCompilatorArray3N : public CCompilatorArrayInterval {
public:
    CCompilatorArray third;

    void Compile(const CParamLib& curve, int sampleCount);

    void EvaluateSizeTables(int position, float& out0, float& out1, float& out2) const
    {
        out0 = GetCyclicValue(position);
        out1 = second.GetValue(position);
        out2 = third.GetValue(position);
    }
};

using CCompilatorArraySize = CCompilatorArray3N;

/// Compiles any kind of table again if its curve or the sample count has changed. Cheap enough for every step.
/// @return whether it did.
template <class Table>
bool RecompileIfChanged(Table& table, const CParamLib& curve, int sampleCount)
{
    if (table.IsCurrent(curve, sampleCount))
        return false;
    table.Compile(curve, sampleCount);
    return true;
}

}  // namespace Zuverida
