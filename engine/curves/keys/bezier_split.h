#pragma once

// Inserting keys into the Bezier segment from `a` to `b` without changing its shape. The handles of `a` and `b`
// that face the segment are shortened. A control point is its key plus the handle times `handleScale`.

#include "engine/curves/curve_point.h"

#include <span>
#include <vector>

namespace Zuverida {

/// The key at `t`. Its z components are 0, and those of `a` and `b` stay.
[[nodiscard]] CBezierPoint BezierInterpolateKeys(float t, CBezierPoint& a, CBezierPoint& b, float handleScale);
[[nodiscard]] CBezierPoint BezierInterpolateKeys3d(float t, CBezierPoint& a, CBezierPoint& b, float handleScale);

/// The 2D keys at ascending parameters of the whole segment.
[[nodiscard]] std::vector<CBezierPoint> InsertBezierKeysAt(CBezierPoint& a, CBezierPoint& b,
                                                           std::span<const float> positions, float handleScale);

/// `count` 2D keys at equal steps of the parameter, except that three lie at 0.25, 0.5 and 0.8.
[[nodiscard]] std::vector<CBezierPoint> InsertBezierKeysEvenly(CBezierPoint& a, CBezierPoint& b, int count,
                                                               float handleScale);

}  // namespace Zuverida
