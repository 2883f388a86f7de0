#include "engine/runtime/physics/obstacle_geometry.h"

namespace Zuverida {
namespace {

using Points = std::vector<VECTOR3>;

Points Segments(ObstacleForm form, const VECTOR3& half, float angle)
{
    const float w = half.x;
    const float h = half.y;
    Points points;
    if (form == ObstacleForm::Segment)
        points = {{-w, 0}, {w, 0}};
    else if (form == ObstacleForm::Rectangle)
        points = {{-w, -h}, {w, -h}, {w, -h}, {w, h}, {w, h}, {-w, h}, {-w, h}, {-w, -h}};

    const double radians = angle * PI_D / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    for (VECTOR3& p : points)
        p = {static_cast<float>(p.x * cosine + p.y * sine), static_cast<float>(p.y * cosine - p.x * sine), 0};
    return points;
}

/// The two triangles of the axis-aligned rectangle with the diagonal p-q.
void AddRectangle(Points& points, const VECTOR3& p, const VECTOR3& q)
{
    const bool spansZ = p.x == q.x || p.y == q.y;
    const VECTOR3 first = spansZ ? VECTOR3{p.x, p.y, q.z} : VECTOR3{p.x, q.y, p.z};
    const VECTOR3 second = p.x == q.x ? VECTOR3{p.x, q.y, p.z} : VECTOR3{q.x, p.y, p.z};
    points.insert(points.end(), {p, q, first, p, q, second});
}

Points Triangles(ObstacleForm form, const VECTOR3& half, const QUATERNION& orientation)
{
    Points points;
    if (form == ObstacleForm::Segment) {
        AddRectangle(points, {-half.x, -half.y, 0}, {half.x, half.y, 0});
    } else if (form == ObstacleForm::Rectangle) {
        for (const int axis : {0, 2, 1}) {
            for (const float side : {-half[axis], half[axis]}) {
                VECTOR3 low = -half;
                VECTOR3 high = half;
                low[axis] = high[axis] = side;
                AddRectangle(points, low, high);
            }
        }
    }

    const MATRIX4 rotation = MatrixFromQuaternion(orientation);
    for (VECTOR3& point : points)
        point = MultiplyVectorMatrix3(rotation, point);
    return points;
}

}  // namespace

OBSTACLE_SHAPE_DATA BuildObstacleGeometry(ObstacleForm form, bool is3d, const VECTOR3& size, float angle,
                                          const QUATERNION& orientation)
{
    const VECTOR3 half = size * 0.5f;
    if (form == ObstacleForm::Circle)
        return {is3d ? ObstacleShapeKind::Sphere : ObstacleShapeKind::Circle, half.x};
    if (is3d)
        return {ObstacleShapeKind::Triangles, 0, Triangles(form, half, orientation)};
    return {ObstacleShapeKind::Segments, 0, Segments(form, half, angle)};
}

}  // namespace Zuverida
