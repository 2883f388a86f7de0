#pragma once

#include "engine/curves/curve.h"

#include <cstdint>

namespace Zuverida {

/// Gives the scaled value of one curve of a parameter at a position in percent.
///
/// It remembers the straight piece that it used last, so rising positions cost next to nothing, and it notices
/// edits by itself. It allocates nothing. The parameter must be bound before use and outlive the binding.
class CCompilator {
public:
    /// `index` chooses among the parameter's curves.
    explicit CCompilator(int index = 0) : curveIndex(index) {}
    CCompilator(const CParamLib& parameter, int index) : curve(&parameter), curveIndex(index) {}

    void SetCurve(const CParamLib* parameter)
    {
        curve = parameter;
        ResetRange();
    }
    const CParamLib* GetCurve() const { return curve; }

    /// Makes the next evaluation search from the start.
    void ResetRange() { revision = 0; }

    /// The end values hold before the first point and after the last. A parameter that is switched off gives its
    /// default value, unscaled.
    float Evaluate(float x)
    {
        if (!curve->IsEnabled())
            return curve->GetDefaultValue();
        if (revision != curve->GetRevision() || x < pieceStartX)
            Search(x);
        if (x > pieceEndX)
            WalkForward(x);
        return curve->ScaleValue((x - pieceStartX) * pieceSlope + pieceStartY);
    }

private:
    void Search(float x);
    void WalkForward(float x);
    void PrepareSegment();
    void Hold(float fromX, float toX, float value);

    const CParamLib* curve = nullptr;
    std::uint64_t revision = 0;
    int curveIndex;
    int segmentIndex = 0;
    int vertexIndex = 0;
    float pieceStartX = 0.0f;
    float pieceStartY = 0.0f;
    float pieceEndX = 0.0f;
    float pieceSlope = 0.0f;
};

/// Evaluates a single-curve parameter once per simulation step.
class CFastCompilator {
public:
    void SetCurve(const CParamLib* curve) { compilator.SetCurve(curve); }
    /// For a restart or a jump in time. Edits need none.
    void Reset() { compilator.ResetRange(); }
    float Evaluate(float x) { return compilator.Evaluate(x); }

private:
    CCompilator compilator;
};

/// Evaluates both curves of an interval parameter. Where only one is in use, it gives both results.
class CFastCompilator2 {
public:
    void SetCurve(const CParamLib* curve);
    const CParamLib* GetCurve() const { return compilator.GetCurve(); }
    /// For a restart or a jump in time. Edits need none.
    void Reset();

    /// The two values in ascending order. Returns whether they had to be swapped for that.
    bool Evaluate(float x, float& low, float& high);

protected:
    void EvaluateUnordered(float x, float& first, float& second);

private:
    CCompilator compilator{0};
    CCompilator compilator2{1};
};

/// For the size of an emitter shape, whose two curves mean different things and so are not put in order.
class CFastCompilatorEmitter : public CFastCompilator2 {
public:
    void Evaluate(float x, float& first, float& second) { EvaluateUnordered(x, first, second); }
};

/// For a particle type's range, which its emitter multiplies by a factor.
class CFastCompilatorMinMax : public CFastCompilator2 {
public:
    void EvaluatePairScaled(float x, float factor, float& low, float& high);
};

}  // namespace Zuverida
