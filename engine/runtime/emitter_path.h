#pragma once

#include "engine/base/math.h"

#include <array>
#include <span>
#include <vector>

namespace Zuverida {

class CTrack;

struct BEAM_POINT {
    VECTOR3 position;
    float segmentLength = 0;  ///< to the next point; 0 for the last
    float runningLength = 0;  ///< from the start of the path to the next point
};

/// The line along which an emitter lays its path beams.
class EmitterPath {
public:
    void SetPoints(std::span<const VECTOR3> positions);
    /// Follows the position keys of a track; with fewer than two the path is empty.
    void BuildFromTrack(const CTrack& track);
    /// Whether the track's keys are those that the path was last built from.
    bool Matches(const CTrack& track) const;

    std::span<const BEAM_POINT> GetPoints() const { return points; }
    /// The same line from its other end, made when it is first asked for.
    std::span<const BEAM_POINT> GetReversedPoints();
    float GetLength() const { return points.empty() ? 0 : points.back().runningLength; }

private:
    using KeyShape = std::array<double, 9>;  // value, in-handle, out-handle

    std::vector<BEAM_POINT> points;
    std::vector<BEAM_POINT> reversed;
    std::vector<KeyShape> keys;
    bool smooth = false;
};

}  // namespace Zuverida
