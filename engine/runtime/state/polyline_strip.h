#pragma once

#include "engine/base/math.h"

#include <array>
#include <span>

namespace Zuverida {

struct Context;

struct SideNormal {
    VECTOR2 direction;  ///< unit length, or zero where the polyline has no direction
    float scale = 1;
};

/// A strip of even width along a polyline. Everything is borrowed.
struct POLYLINE_STRIP {
    float width = 0;  ///< from the polyline to either edge
    /// The polyline in the plane where its normals are found.
    std::span<const VECTOR2> planePoints;
    /// The same points in space; empty for a flat polyline.
    std::span<const VECTOR3> points;
    /// What carries an offset in the plane into space: one for each point, or a single one for all.
    std::span<const Matrix3> frames;
    /// Set by `BuildPolylineNormals`, and valid until that is next called with the same context.
    std::span<const SideNormal> normals;
};

struct StripEdge {
    VECTOR3 left;
    VECTOR3 right;
};

/// Gives each point the mean of the normals of its segments. False, with nothing changed, for fewer than two points.
bool BuildPolylineNormals(Context& context, POLYLINE_STRIP& strip);
StripEdge GetPolylineStripEdge(std::size_t point, const POLYLINE_STRIP& strip);

struct SegmentQuad {
    std::array<VECTOR3, 4> corners;       ///< two at the end of the segment, then two at its start
    std::array<VECTOR2, 4> planeCorners;  ///< their x and z in 3D, else their x and y
};

/// The quad that reaches `width` to either side of a segment. In 3D its sides are level, and it narrows as the segment
/// gets steeper.
SegmentQuad BuildSegmentQuad(VECTOR3 start, VECTOR3 end, float width, bool is3d);

}  // namespace Zuverida
