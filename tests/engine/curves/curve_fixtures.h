#pragma once

#include "engine/curves/curve_kinds.h"

#include <initializer_list>

namespace Zuverida {

/// Appends corners to one curve of a parameter.
inline void AddCorners(CParamLib& parameter, int curve, std::initializer_list<VECTOR2> positions)
{
    for (const VECTOR2& position : positions)
        parameter.InsertPointOf(curve, position.x, position.y)->sharp = true;
    parameter.UpdateSegments();
}

inline CParamLib DefaultCurve(CurveKind kind)
{
    CParamLib parameter(kind);
    parameter.ResetToDefault();
    return parameter;
}

}  // namespace Zuverida
