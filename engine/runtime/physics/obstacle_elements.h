#pragma once

// The two things that obstacles are pieced together from. They offer the same operations, so that the collision
// test and the cell grid are written once for both.

#include "engine/runtime/physics/collision_info.h"

#include <array>
#include <optional>

namespace Zuverida {

/// A straight wall in 2D.
struct SegmentElement {
    static constexpr bool kIs3d = false;
    static constexpr ContactKind kContactKind = ContactKind::Segment;
    static constexpr std::size_t kPointCount = 2;

    std::array<VECTOR3, kPointCount> points;
    CollisionBox box;

    /// Works out what follows from the points.
    void Build();

    /// A segment always answers; see the triangle for `cutOff2`.
    std::optional<NearestPoint> NearestOnElement(const VECTOR3& point, float cutOff2) const;
    /// The fraction of the motion at which it crosses. The end of a motion parallel to the segment is first
    /// nudged at random.
    std::optional<float> IntersectMotion(LineSegment& motion) const;
    /// The unit normal on the side that the motion comes from; zero when the element has shrunk to no extent.
    VECTOR3 FacingNormal(const LineSegment& motion) const;
    /// The part of the element that lies within the squared distance `reach2` of a point.
    ContactFeature FindFeature(const VECTOR3& point, float reach2) const;
    float ContactAngle(const LineSegment& motion, ContactFeature feature) const;
    /// Whether the element may meet the side of `cell` that lies at `position` on an axis. Never wrongly false.
    bool MeetsSide(const CollisionBox& cell, int axis, float position) const;

private:
    LineSegment Line() const { return {points[0], points[1]}; }
};

/// A two-sided triangle.
struct TriangleElement {
    static constexpr bool kIs3d = true;
    static constexpr ContactKind kContactKind = ContactKind::Triangle;
    static constexpr std::size_t kPointCount = 3;

    std::array<VECTOR3, kPointCount> points;
    CollisionBox box;
    VECTOR3 normal;

    /// Takes one random draw for a triangle without area.
    void Build();

    /// Nothing when the squared distance to the triangle's plane alone exceeds `cutOff2`.
    std::optional<NearestPoint> NearestOnElement(const VECTOR3& point, float cutOff2) const;
    std::optional<float> IntersectMotion(const LineSegment& motion) const;
    VECTOR3 FacingNormal(const LineSegment& motion) const;
    ContactFeature FindFeature(const VECTOR3& point, float reach2) const;
    float ContactAngle(const LineSegment& motion, ContactFeature feature) const;
    bool MeetsSide(const CollisionBox& cell, int axis, float position) const;

    /// For a point in the triangle's plane. The rim counts as inside.
    bool PointInTriangle(const VECTOR3& point) const;

private:
    float HeightOf(const VECTOR3& point) const { return Dot(normal, point - points[0]); }
    VECTOR3 Project(const VECTOR3& point) const { return point - normal * HeightOf(point); }
};

}  // namespace Zuverida
