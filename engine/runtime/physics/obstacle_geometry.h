#pragma once

#include "engine/base/math.h"
#include "engine/model/items/obstacle_form.h"

#include <vector>

namespace Zuverida {

enum class ObstacleShapeKind { Circle, Segments, Sphere, Triangles };

/// What an obstacle's shape is made from, relative to the obstacle's position.
struct OBSTACLE_SHAPE_DATA {
    ObstacleShapeKind type = ObstacleShapeKind::Circle;
    /// Of a circle or sphere.
    float radius = 0;
    /// Two for each segment, or three for each triangle.
    std::vector<VECTOR3> points;
};

/// The shape of an obstacle item whose track gives it this width, height and depth. It is turned by `angle`
/// (degrees) in 2D and by `orientation` in 3D. An unknown form has no elements.
OBSTACLE_SHAPE_DATA BuildObstacleGeometry(ObstacleForm form, bool is3d, const VECTOR3& size, float angle,
                                          const QUATERNION& orientation);

}  // namespace Zuverida
