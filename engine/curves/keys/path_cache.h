#pragma once

#include "engine/curves/curve_point.h"
#include "engine/curves/keys/key.h"

#include <array>

namespace Zuverida {

/// Moves at constant speed along the Bezier segment between two position keys.
///
/// It keeps the arc lengths of the last segment asked for and notices by itself when that changes. No allocation.
class TRACK_PATH_CACHE {
public:
    /// The point at `fraction` (0 to 1) of the segment's length. In 2D its z is 0.
    KeyVector GetPoint(const CKeyPosition& from, const CKeyPosition& to, float fraction, const KeySpace& space);
    /// The parameter of the Bezier curve, 0 to 1, at which that point lies. On a segment without length, `fraction`.
    float GetParameter(const CKeyPosition& from, const CKeyPosition& to, float fraction, const KeySpace& space);
    /// The other way: the share of the segment's length that lies before `parameter`.
    float GetLengthShare(const CKeyPosition& from, const CKeyPosition& to, float parameter, const KeySpace& space);

private:
    /// Control points, relative to the start.
    struct Segment {
        VECTOR3 control1, control2, end;
        bool operator==(const Segment&) const = default;
    };

    /// Samples that segment anew unless it is the one sampled last.
    void Prepare(const CKeyPosition& from, const CKeyPosition& to, const KeySpace& space);
    void Build();
    /// The first sample, after the start, at or past `fraction` of the length.
    std::size_t FindSample(float fraction) const;
    VECTOR3 Sample(float fraction) const;

    Segment segment;
    std::array<VECTOR3, kBezierVertexCount> points{};
    /// The share of the whole length that lies before each point.
    std::array<float, kBezierVertexCount> distances{};
};

}  // namespace Zuverida
