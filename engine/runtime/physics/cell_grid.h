#pragma once

#include "engine/runtime/physics/collision_geometry.h"

#include <array>
#include <vector>

namespace Zuverida {

/// Cubic cells over an obstacle's box, each listing the elements that pass through it.
class CellGrid {
public:
    /// Cells are made larger than asked where there would be too many of them.
    CellGrid(const CollisionBox& bounds, int cellSize);

    template <class Element>
    void Add(const Element& element, int index)
    {
        ForEachCell(element.box, [&](const Cell& cell) {
            if (Meets(element, BoxOf(cell).Grown(kMargin)))
                cells[NumberOf(cell)].push_back(index);
        });
    }

    /// The elements of all cells under `box`, each once and in ascending order, so that a shape collides alike with
    /// and without a grid.
    void FindCandidates(const CollisionBox& box, std::vector<int>& candidates) const;

private:
    using Cell = std::array<int, 3>;

    /// Keeps rounding from losing an element that runs along a cell's side.
    static constexpr float kMargin = 0.3f;

    /// An element whose first point is outside a box can only get in through a side that faces that point.
    template <class Element>
    static bool Meets(const Element& element, const CollisionBox& box)
    {
        const VECTOR3& first = element.points[0];
        bool inside = true;
        for (int axis = 0; axis < (Element::kIs3d ? 3 : 2); ++axis) {
            const bool below = first[axis] < box.min[axis];
            const bool above = first[axis] > box.max[axis];
            if (!below && !above)
                continue;
            inside = false;
            if (element.MeetsSide(box, axis, below ? box.min[axis] : box.max[axis]))
                return true;
        }
        return inside;
    }

    template <class Visitor>
    void ForEachCell(const CollisionBox& box, Visitor visit) const
    {
        const Cell first = CellAt(box.min);
        const Cell last = CellAt(box.max);
        for (int z = first[2]; z <= last[2]; ++z) {
            for (int y = first[1]; y <= last[1]; ++y) {
                for (int x = first[0]; x <= last[0]; ++x)
                    visit(Cell{x, y, z});
            }
        }
    }

    /// The nearest one, for a point outside the grid.
    Cell CellAt(const VECTOR3& point) const;
    CollisionBox BoxOf(const Cell& cell) const;
    int NumberOf(const Cell& cell) const { return (cell[2] * dimensions[1] + cell[1]) * dimensions[0] + cell[0]; }

    VECTOR3 origin;
    float size;
    std::array<int, 3> dimensions{};
    std::vector<std::vector<int>> cells;
};

}  // namespace Zuverida
