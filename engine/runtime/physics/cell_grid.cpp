#include "engine/runtime/physics/cell_grid.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr double kMaxCells = 1 << 18;

}  // namespace

CellGrid::CellGrid(const CollisionBox& bounds, int cellSize)
    : origin(bounds.min), size(static_cast<float>(std::max(cellSize, 1)))
{
    // An extent that is not finite gives one cell at the latest when the size has become infinite too.
    const VECTOR3 extent = bounds.max - bounds.min;
    for (;; size *= 2) {
        double cellCount = 1;
        for (int axis = 0; axis < 3; ++axis) {
            dimensions[axis] = std::max(TruncateToInt(std::ceil(extent[axis] / size)), 1);
            cellCount *= dimensions[axis];
        }
        if (cellCount <= kMaxCells) {
            cells.resize(static_cast<std::size_t>(cellCount));
            return;
        }
    }
}

void CellGrid::FindCandidates(const CollisionBox& box, std::vector<int>& candidates) const
{
    candidates.clear();
    ForEachCell(box, [&](const Cell& cell) {
        const std::vector<int>& listed = cells[NumberOf(cell)];
        candidates.insert(candidates.end(), listed.begin(), listed.end());
    });
    std::ranges::sort(candidates);
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
}

CellGrid::Cell CellGrid::CellAt(const VECTOR3& point) const
{
    Cell cell;
    for (int axis = 0; axis < 3; ++axis)
        cell[axis] = std::clamp(TruncateToInt((point[axis] - origin[axis]) / size), 0, dimensions[axis] - 1);
    return cell;
}

CollisionBox CellGrid::BoxOf(const Cell& cell) const
{
    CollisionBox box;
    for (int axis = 0; axis < 3; ++axis) {
        box.min[axis] = origin[axis] + static_cast<float>(cell[axis]) * size;
        box.max[axis] = box.min[axis] + size;
    }
    return box;
}

}  // namespace Zuverida
