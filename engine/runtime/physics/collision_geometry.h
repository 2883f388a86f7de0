#pragma once

// The geometry that all obstacle shapes share. In 2D, z takes no part in distances or overlaps.

#include "engine/base/math.h"

#include <span>

namespace Zuverida {

/// An axis-aligned box that includes its faces.
struct CollisionBox {
    VECTOR3 min, max;

    /// There must be at least one point.
    static CollisionBox Around(std::span<const VECTOR3> points);
    void Include(const VECTOR3& point);
    CollisionBox Moved(const VECTOR3& offset) const { return {min + offset, max + offset}; }
    CollisionBox Grown(float margin) const
    {
        const VECTOR3 step{margin, margin, margin};
        return {min - step, max + step};
    }
    bool Overlaps(const CollisionBox& other, bool is3d) const
    {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               (!is3d || (min.z <= other.max.z && other.min.z <= max.z));
    }
};

/// A directed stretch of line, such as a particle's way during one step.
struct LineSegment {
    VECTOR3 start, end;

    VECTOR3 Delta() const { return end - start; }
    VECTOR3 At(float fraction) const { return start + Delta() * fraction; }
};

/// A ball or disc that moves in a straight line, in world coordinates.
struct ParticleSweep {
    LineSegment motion;
    float radius;
    /// A particle that already touches an element and is leaving it slides off instead of passing freely.
    bool slide;
    /// Everything that the particle can touch on its way.
    CollisionBox box;

    ParticleSweep(const VECTOR3& start, const VECTOR3& displacement, float particleRadius, bool maySlide);
};

struct NearestPoint {
    VECTOR3 point;
    float distance2 = 0;
    /// How far along a segment the point lies, 0 to 1.
    float fraction = 0;
};

/// Contacts are settled to within 0.3 units; this is the square.
inline constexpr float kContactPrecision2 = 0.09f;

constexpr VECTOR3 InDimension(const VECTOR3& v, bool is3d)
{
    return {v.x, v.y, is3d ? v.z : 0.0f};
}

constexpr float PointDistance2(const VECTOR3& a, const VECTOR3& b, bool is3d)
{
    return InDimension(a - b, is3d).LengthSquared();
}

NearestPoint NearestOnSegment(const VECTOR3& point, const LineSegment& segment, bool is3d);

/// In degrees; 90 when either is zero.
float AngleBetween(const VECTOR3& a, const VECTOR3& b);

/// The angle in degrees between `reference` and `segment`, taking the latter the way that leads towards the
/// former's end.
float SegmentAngle(const LineSegment& segment, const LineSegment& reference);

/// The unit direction in which something that moves by `displacement` leaves a surface with this unit normal.
VECTOR3 ReflectDirection(const VECTOR3& displacement, const VECTOR3& normal);

}  // namespace Zuverida
