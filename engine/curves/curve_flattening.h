#pragma once

#include "engine/curves/curve_point.h"

#include <span>
#include <vector>

namespace Zuverida {

/// The polyline of a parameter curve from `start` to `end`, relative to `start`. A curved one is cut so that time
/// never runs backwards or past either end, and values stay within 0..valueLimit.
std::vector<VECTOR2> FlattenCurveSegment(const CPset& start, const CPset& end, float valueLimit);

inline constexpr int kEveryPiece = -1;

/// The Bezier parameter (0..1) at which the uncut segment that starts at point `index` passes nearest to (x, y).
/// Looks at one `piece` of its polyline, or at every one. Returns -1 when there is no such segment or piece.
double FindSegmentParameter(std::span<const CPset> points, int index, int piece, float x, float y);

}  // namespace Zuverida
