#pragma once

#include "engine/base/math.h"

#include <cstdint>
#include <vector>

namespace Zuverida {

class Archive;

/// Vertices of a flattened curved segment, both ends included.
inline constexpr int kBezierVertexCount = 30;

/// A position with its two tangent handles, which are relative to it. Only 3D points use the z components.
struct CBezierPoint {
    VECTOR2 position;
    VECTOR2 inHandle;
    VECTOR2 outHandle;
    float positionZ = 0.0f;
    float inHandleZ = 0.0f;
    float outHandleZ = 0.0f;

    VECTOR3 Position3d() const { return {position.x, position.y, positionZ}; }
    VECTOR3 InHandle3d() const { return {inHandle.x, inHandle.y, inHandleZ}; }
    VECTOR3 OutHandle3d() const { return {outHandle.x, outHandle.y, outHandleZ}; }
    void SetPosition3d(const VECTOR3& v);
    void SetInHandle3d(const VECTOR3& v);
    void SetOutHandle3d(const VECTOR3& v);

    bool operator==(const CBezierPoint&) const = default;
};

/// A point of a parameter curve, a form or a path, with the flattened segment that starts at it.
///
/// The segment is a cache: whoever moves a point rebuilds it and that of the point before.
struct CPset : CBezierPoint {
    /// The handles shape the segment as if they were this many times as long.
    float factor = 1.0f;
    /// A corner: parameter curves ignore its handles.
    bool sharp = false;
    /// The handles are kept opposite each other.
    bool smooth = true;
    bool selected = false;
    /// Scratch flag for editing gestures; never stored.
    bool mark = false;
    /// Not stored either: the owner sets it before reading.
    bool is3d = false;
    /// A point of a colour curve holds an HSV word in its value, which gives the colour that was typed for it back
    /// only roughly. This keeps the colour word typed, with `kTypedColourMark` in bits 24-31, and 0 for none. Whoever
    /// reads it takes it only while the HSV word is the one made from it.
    std::uint32_t typedColour = 0;
    static constexpr std::uint32_t kTypedColourMark = 0xC5000000;

    /// The segment, relative to `position`; empty where none starts.
    std::vector<VECTOR2> vertices;
    /// The z of each vertex of a 3D segment.
    std::vector<float> vertexValues;
    /// Extent of the segment; always includes the point itself.
    VECTOR2 boundsMin;
    VECTOR2 boundsMax;
    float valueMin = 0.0f;
    float valueMax = 0.0f;

    CPset() = default;
    explicit CPset(bool point3d) : is3d(point3d) {}

    void Serialize(Archive& archive);

    /// Becomes a copy of `other` with position and handles stretched per axis. The segment needs rebuilding.
    void CopyScaled(const CPset& other, float scaleX, float scaleY);
    /// Changes `factor` and the handles' length so that their product, and with it the shape, stays.
    void RescaleHandles(float newFactor);
    /// Turns one handle of a smooth point opposite the other, which is the out-handle if `fromOut`.
    /// In 2D it also takes the other's length. Returns `smooth`.
    bool AlignHandles(bool fromOut);

    /// Flattens the free (unclipped) segment to `next`; `withValues` adds the z of each vertex.
    void BuildSegment(const CPset& next, bool curved, bool withValues);
    void SetSegment(std::vector<VECTOR2> newVertices);
    void SetSegmentValues(std::vector<float> values);
    void FreeSegment();

    /// The spot at `t` (0..1) of the free segment to `next`, relative to `position`. This point's `factor`
    /// scales both handles.
    VECTOR2 Bezier2DPoint(float t, const CBezierPoint& next) const;
    VECTOR3 Bezier3DPoint(float t, const CBezierPoint& next) const;
    /// The `t` at which the free segment to `next` passes nearest to `query`.
    float FindNearestParameter(const VECTOR2& query, const CBezierPoint& next) const;

    struct Extent {
        VECTOR2 min, max;
    };
    /// The box of a vertex and the one after it, if any; relative to `position`.
    Extent GetSubsegmentRect(int vertex) const;
};

/// The spot at `t` of the cubic Bezier curve that starts at the origin.
VECTOR2 CubicBezier(float t, const VECTOR2& control1, const VECTOR2& control2, const VECTOR2& end);
VECTOR3 CubicBezier(float t, const VECTOR3& control1, const VECTOR3& control2, const VECTOR3& end);

/// Distance to the line through `a` and `b` for a point inside their box, otherwise to the nearer of the two.
float PointSegmentDistance(const VECTOR2& point, const VECTOR2& a, const VECTOR2& b);

}  // namespace Zuverida
