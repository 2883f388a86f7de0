#pragma once

#include "engine/runtime/geometry/orientation_plane.h"
#include "engine/runtime/state/quad.h"
#include "engine/runtime/state/strip_line.h"

namespace Zuverida {

/// The number of planes that a strip is drawn in. One that faces the camera, or is flat, needs no more than one.
int GetTrailSegmentCount(const TRAIL_RENDER& settings, bool is3d);

/// Widens lines into strips of quads. It fills in their corners and their distances along the strip.
class STRIP_BUILDER {
public:
    /// Without `is3d`, lines and strips lie in the XY plane.
    STRIP_BUILDER(const TRAIL_RENDER& settings, bool is3d);

    /// The most quads that one segment of a line gives.
    int GetQuadsPerSegment() const { return planeCount > 1 ? 2 * planeCount : 1; }
    void Build(const StripLine& line, float halfWidth, const VECTOR3& viewDirection, std::vector<StripQuad>& quads);

private:
    /// From the middle of the strip to its left edge, at the two ends of a segment.
    struct SegmentSides {
        VECTOR3 rear;
        VECTOR3 front;
    };

    void BuildPlane(const StripLine& line, std::vector<StripQuad>& quads);
    /// Turns the side towards that of a segment, or with `join` half-way there. Answers it at half the strip's width.
    VECTOR3 TurnSide(const VECTOR3& direction, bool join);
    void FaceAlong(const VECTOR3& direction);
    void AddSegment(const StripLine& line, std::size_t rear, const SegmentSides& sides,
                    std::vector<StripQuad>& quads) const;

    const TRAIL_RENDER& settings;
    const bool is3d;
    const int planeCount;
    ORIENTATION_PLANE plane;
    float twist = 0;         ///< degrees
    VECTOR3 planeDirection;  ///< what `plane` was last set up for
};

}  // namespace Zuverida
