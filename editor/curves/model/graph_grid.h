#pragma once

#include "engine/curves/curve.h"

namespace Zuverida {

/// The grid of a curve's graph, safe to divide and to count by: where the curve's own settings, which come from a
/// file, are unusable, those of a new curve stand in.
struct GraphGrid {
    explicit GraphGrid(const CParamLib& curve);

    /// Units per cell, and the number of cells.
    GraphPair step;
    GraphPair cells;
    /// Shown value minus stored value, for a curve without an output range.
    int valueOffset;
    /// Pixels kept free below value 0.
    int bottomInset;
    float minCellHeight;

    /// The largest time and the largest stored value.
    VECTOR2 GetExtent() const { return {static_cast<float>(step.x * cells.x), static_cast<float>(step.y * cells.y)}; }
    int GetValueTop() const { return valueOffset + step.y * cells.y; }
    VECTOR2 Clamp(VECTOR2 position) const;
    bool Contains(VECTOR2 position) const { return Clamp(position) == position; }
};

/// Between a point's stored position and the numbers that the user reads and types.
VECTOR2 ToShownUnits(const CParamLib& curve, VECTOR2 stored);
VECTOR2 ToStoredUnits(const CParamLib& curve, VECTOR2 shown);

}  // namespace Zuverida
