#include "engine/runtime/physics/collision_geometry.h"

#include <algorithm>

namespace Zuverida {

CollisionBox CollisionBox::Around(std::span<const VECTOR3> points)
{
    CollisionBox box{points.front(), points.front()};
    for (const VECTOR3& point : points.subspan(1))
        box.Include(point);
    return box;
}

void CollisionBox::Include(const VECTOR3& point)
{
    min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
}

ParticleSweep::ParticleSweep(const VECTOR3& start, const VECTOR3& displacement, float particleRadius, bool maySlide)
    : motion{start, start + displacement}, radius(particleRadius), slide(maySlide), box{start, start}
{
    box.Include(motion.end);
    box = box.Grown(radius);
}

NearestPoint NearestOnSegment(const VECTOR3& point, const LineSegment& segment, bool is3d)
{
    const VECTOR3 along = InDimension(segment.Delta(), is3d);
    const float length2 = along.LengthSquared();
    const float fraction = length2 > 0 ? ClampFinite(Dot(point - segment.start, along) / length2, 0.0f, 1.0f) : 0.0f;
    const VECTOR3 nearest = fraction == 1 ? segment.end : segment.At(fraction);
    return {nearest, PointDistance2(point, nearest, is3d), fraction};
}

float AngleBetween(const VECTOR3& a, const VECTOR3& b)
{
    const double cosine = std::clamp(Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f);
    return static_cast<float>(std::acos(cosine) * RAD_TO_DEG);
}

float SegmentAngle(const LineSegment& segment, const LineSegment& reference)
{
    const bool leadsAway =
        (segment.end - reference.end).LengthSquared() > (segment.start - reference.end).LengthSquared();
    return AngleBetween(leadsAway ? -segment.Delta() : segment.Delta(), reference.Delta());
}

VECTOR3 ReflectDirection(const VECTOR3& displacement, const VECTOR3& normal)
{
    const VECTOR3 direction = displacement.Normalized();
    return (direction - normal * (2 * Dot(direction, normal))).Normalized();
}

}  // namespace Zuverida
