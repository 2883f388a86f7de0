#include "engine/runtime/physics/obstacle_shape.h"

#include "engine/runtime/physics/cell_grid.h"
#include "engine/runtime/physics/element_collision.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// A hollow circle or sphere.
class RoundShape final : public CObstacleObject {
public:
    explicit RoundShape(const OBSTACLE_SHAPE_DATA& data) : CObstacleObject(data.type), radius(data.radius)
    {
        bounds = CollisionBox{}.Grown(radius);
    }

    int GetElementCount() const override { return 0; }
    OBSTACLE_SHAPE_DATA GetData() const override { return {GetKind(), radius}; }

    bool CollisionTest(const VECTOR3& position, const ParticleSweep& sweep, COLLISION_INFO& info) const override
    {
        const std::optional<SurfaceHit> hit = SweepAgainstRound(position, radius, Is3d(), sweep);
        if (hit)
            info.Merge(*hit, sweep.motion.Delta());
        return hit.has_value();
    }

private:
    float radius;
};

/// A list of segments or triangles, with or without a grid.
template <class Element>
class ElementShape final : public CObstacleObject {
public:
    ElementShape(const OBSTACLE_SHAPE_DATA& data, int cellSize)
        : CObstacleObject(data.type), elements(data.points.size() / Element::kPointCount)
    {
        if (elements.empty())
            return;
        BuildElements(data.points);
        if (cellSize > 0)
            BuildGrid(cellSize);
    }

    int GetElementCount() const override { return static_cast<int>(elements.size()); }

    OBSTACLE_SHAPE_DATA GetData() const override
    {
        OBSTACLE_SHAPE_DATA data{GetKind()};
        for (const Element& element : elements)
            data.points.insert(data.points.end(), element.points.begin(), element.points.end());
        return data;
    }

    bool CollisionTest(const VECTOR3& position, const ParticleSweep& sweep, COLLISION_INFO& info) const override
    {
        if (!GetWorldBounds(position).Overlaps(sweep.box, Element::kIs3d))
            return false;

        // A nudge holds for the remaining elements of this shape, but not for other shapes.
        ParticleSweep nudged = sweep;
        bool touched = false;
        if (grid) {
            grid->FindCandidates(sweep.box.Moved(-position), info.candidates);
            for (const int index : info.candidates)
                touched |= TestElement(elements[index], position, nudged, info);
        } else {
            for (const Element& element : elements)
                touched |= TestElement(element, position, nudged, info);
        }
        return touched;
    }

private:
    void BuildElements(std::span<const VECTOR3> points)
    {
        for (Element& element : elements) {
            std::ranges::copy(points.first(Element::kPointCount), element.points.begin());
            points = points.subspan(Element::kPointCount);
            element.Build();
        }
        bounds = elements.front().box;
        for (const Element& element : elements) {
            bounds.Include(element.box.min);
            bounds.Include(element.box.max);
        }
    }

    void BuildGrid(int cellSize)
    {
        grid.emplace(bounds, cellSize);
        for (int index = 0; index < GetElementCount(); ++index)
            grid->Add(elements[index], index);
    }

    static bool TestElement(const Element& element, const VECTOR3& position, ParticleSweep& sweep, COLLISION_INFO& info)
    {
        const CollisionBox worldBox = element.box.Moved(position);
        if (!worldBox.Overlaps(sweep.box, Element::kIs3d))
            return false;

        Element placed = element;
        placed.box = worldBox;
        for (VECTOR3& point : placed.points)
            point += position;
        const std::optional<SurfaceHit> hit = SweepAgainst(placed, sweep);
        if (hit)
            info.Merge(*hit, sweep.motion.Delta());
        return hit.has_value();
    }

    std::vector<Element> elements;
    std::optional<CellGrid> grid;
};

using CObstacleSegment = ElementShape<SegmentElement>;
using CObstacleTriangle = ElementShape<TriangleElement>;

}  // namespace

std::shared_ptr<const CObstacleObject> CreateObstacleShape(const OBSTACLE_SHAPE_DATA& data, int cellSize)
{
    switch (data.type) {
    case ObstacleShapeKind::Circle:
    case ObstacleShapeKind::Sphere:
        return std::make_shared<RoundShape>(data);
    case ObstacleShapeKind::Segments:
        return std::make_shared<CObstacleSegment>(data, cellSize);
    case ObstacleShapeKind::Triangles:
        return std::make_shared<CObstacleTriangle>(data, cellSize);
    }
    return nullptr;
}

}  // namespace Zuverida
