#include "editor/curves/model/graph_grid.h"

#include "engine/base/numbers.h"

namespace Zuverida {
namespace {

constexpr int kMostUnitsPerCell = 10000;
constexpr int kMostCells = 1000;
constexpr int kLargestOffset = 1'000'000;
constexpr int kLargestInset = 40;
constexpr float kSmallestCell = 1, kLargestCell = 1000;

template <class T>
T WithinOr(T value, T low, T high, T fallback)
{
    return value >= low && value <= high ? value : fallback;
}

GraphPair WithinOr(GraphPair pair, int high, GraphPair fallback)
{
    return {WithinOr(pair.x, 1, high, std::max(fallback.x, 1)), WithinOr(pair.y, 1, high, std::max(fallback.y, 1))};
}

float GetTimeFactor(const CParamLib& curve)
{
    return curve.IsLifeCurve() ? curve.GetCyclePeriod() : 1.0f;
}

}  // namespace

GraphGrid::GraphGrid(const CParamLib& curve)
{
    CurveView fresh;
    fresh.ResetView(curve.GetDescriptor());
    step = WithinOr(curve.gridStep, kMostUnitsPerCell, fresh.gridStep);
    cells = WithinOr(curve.gridCount, kMostCells, fresh.gridCount);
    valueOffset = WithinOr(curve.displayOffset, -kLargestOffset, kLargestOffset, fresh.displayOffset);
    bottomInset = WithinOr(curve.axisOffset, 0, kLargestInset, fresh.axisOffset);
    minCellHeight =
        WithinOr(curve.defaultCellScale.y, kSmallestCell, kLargestCell, curve.GetDescriptor().axis.cellHeight);
}

VECTOR2 GraphGrid::Clamp(VECTOR2 position) const
{
    const VECTOR2 extent = GetExtent();
    return {ClampFinite(position.x, 0.0f, extent.x), ClampFinite(position.y, 0.0f, extent.y)};
}

VECTOR2 ToShownUnits(const CParamLib& curve, VECTOR2 stored)
{
    const float value = curve.HasOutputRange() ? curve.ScaleValue(stored.y) : stored.y + GraphGrid(curve).valueOffset;
    return {stored.x * GetTimeFactor(curve), value};
}

VECTOR2 ToStoredUnits(const CParamLib& curve, VECTOR2 shown)
{
    const float time = shown.x / GetTimeFactor(curve);
    if (!curve.HasOutputRange())
        return {time, shown.y - GraphGrid(curve).valueOffset};
    const float span = curve.GetUpperValue() - curve.GetLowerValue();
    return {time, span == 0 ? 0 : (shown.y - curve.GetLowerValue()) / span * 100};
}

}  // namespace Zuverida
