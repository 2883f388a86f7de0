#pragma once

#include "engine/runtime/physics/collision_info.h"
#include "engine/runtime/physics/obstacle_geometry.h"

#include <memory>

namespace Zuverida {

/// What particles collide with, in coordinates relative to an obstacle's position.
///
/// A shape never changes once made and keeps nothing of a test, so any number of obstacles can share one. To change
/// it, make another from its edited `GetData`.
class CObstacleObject {
public:
    virtual ~CObstacleObject() = default;

    ObstacleShapeKind GetKind() const { return kind; }
    bool Is3d() const { return kind == ObstacleShapeKind::Sphere || kind == ObstacleShapeKind::Triangles; }
    /// All zero for a shape without elements.
    const CollisionBox& GetBounds() const { return bounds; }
    CollisionBox GetWorldBounds(const VECTOR3& position) const { return bounds.Moved(position); }

    /// Segments or triangles; 0 for a circle or sphere.
    virtual int GetElementCount() const = 0;
    virtual OBSTACLE_SHAPE_DATA GetData() const = 0;

    /// Merges into `info` every contact of the particle with this shape placed at `position`. Returns whether there
    /// was one, even if `info` holds an earlier one. The motion must have a length.
    virtual bool CollisionTest(const VECTOR3& position, const ParticleSweep& sweep, COLLISION_INFO& info) const = 0;

protected:
    explicit CObstacleObject(ObstacleShapeKind shapeKind) : kind(shapeKind) {}

    CollisionBox bounds;

private:
    ObstacleShapeKind kind;
};

/// Null for an unknown type. With a `cellSize` above 0, segments and triangles are sorted into a grid of cells of
/// that many units, which gives the same collisions much faster where there are many.
std::shared_ptr<const CObstacleObject> CreateObstacleShape(const OBSTACLE_SHAPE_DATA& data, int cellSize = 0);

}  // namespace Zuverida
