#pragma once

#include "engine/base/math.h"

#include <span>
#include <vector>

namespace Zuverida {

/// A point on a polyline, and the vertex that it follows.
struct PolylineSample {
    VECTOR3 point;
    std::size_t vertex = 0;
};

/// Points at equal straight distances from one another.
struct EvenSamples {
    float spacing = 0;
    std::vector<PolylineSample> samples;
};

/// Walks a polyline from its first vertex with a pair of compasses, for at most `limit` points. A point that lands
/// close to the last vertex is left out.
EvenSamples ResamplePolyline(std::span<const VECTOR3> polyline, float spacing, std::size_t limit);

/// Looks for the spacing at which `count` points, and the last vertex after them, divide a polyline of that length
/// about evenly. Where there is none, the answer has as many points as `length` / `count` gives.
EvenSamples DividePolyline(std::span<const VECTOR3> polyline, float length, std::size_t count);

}  // namespace Zuverida
