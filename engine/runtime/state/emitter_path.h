#pragma once

#include "engine/base/math.h"

#include <memory>
#include <span>
#include <vector>

namespace Zuverida {

class CKeyArrayPosition;
class CTrack;
struct KeySpace;

struct BEAM_POINT {
    VECTOR3 position;
    float segmentLength = 0;  ///< to the next point; 0 for the last
    float runningLength = 0;  ///< from the start of the path to the next point

    /// From the start of the path to this point.
    float GetDistance() const { return runningLength - segmentLength; }
};

std::vector<BEAM_POINT> MeasurePath(std::span<const VECTOR3> positions);
/// The way from a key to the next as a polyline, with both keys in it.
std::vector<VECTOR3> FlattenKeySpan(const CKeyArrayPosition& keys, int key, const KeySpace& space);

/// The line along which an emitter lays its path beams.
class EmitterPath {
public:
    void SetPoints(std::span<const VECTOR3> positions);
    /// The line through the position keys of a track, which it remembers; empty with fewer than two.
    std::vector<VECTOR3> SampleTrack(const CTrack& track);
    /// Whether the track's keys are those that were last sampled.
    bool Matches(const CTrack& track) const;

    std::span<const BEAM_POINT> GetPoints() const { return points; }
    /// The same line from its other end.
    std::span<const BEAM_POINT> GetReversedPoints() const { return reversed; }
    float GetLength() const { return points.empty() ? 0 : points.back().runningLength; }

private:
    std::vector<BEAM_POINT> points;
    std::vector<BEAM_POINT> reversed;
    std::shared_ptr<const CKeyArrayPosition> sampledKeys;
};

}  // namespace Zuverida
