#pragma once

#include "engine/model/emitter/type_settings.h"
#include "engine/runtime/state/emitter_path.h"

namespace Zuverida {

/// A place on a line of at least two points, which it borrows.
struct BEAM_CURSOR {
    std::span<const BEAM_POINT> points;
    float distance = 0;     ///< from the start of the line
    std::size_t piece = 0;  ///< the point that it lies behind
    float offset = 0;       ///< from that point

    /// Stops at the end of the line, but goes on backwards beyond its start.
    void Walk(float amount);
    /// Unit length.
    VECTOR3 GetDirection() const { return (points[piece + 1].position - points[piece].position).Normalized(); }
    VECTOR3 GetPosition() const { return points[piece].position + GetDirection() * offset; }
};

/// How a strip crosses a point of its path.
struct BEAM_FRAME {
    VECTOR3 position;
    VECTOR3 normal;   ///< towards the left edge
    float miter = 1;  ///< how much wider the strip is here, so that it keeps its width around a corner

    static BEAM_FRAME At(const BEAM_CURSOR& cursor);
};

/// Whether the beam's path is a loop, whose last point is joined to its first.
bool IsClosedBeam(const PATH_BEAM_SETTINGS& settings);

/// One working copy of an emitter's path, relative to the emitter path's first point. It has at least two points; a
/// closed one ends with its first point again.
class BeamPath {
public:
    /// With noise in the settings the copy is jagged, which takes random draws.
    BeamPath(std::span<const VECTOR3> emitterPath, const PATH_BEAM_SETTINGS& settings);

    std::span<const BEAM_POINT> GetPoints() const { return points; }
    /// One for each point.
    std::span<const BEAM_FRAME> GetFrames() const { return frames; }
    float GetLength() const { return points.back().runningLength; }
    /// Its length over that of the emitter's path.
    float GetScale() const { return scale; }
    bool IsClosed() const { return closed; }

    /// Beyond its ends a closed path starts over, and an open one goes straight on.
    BEAM_CURSOR Locate(float distance) const;
    /// Cuts as much off its end as `distance` is on the emitter's path.
    void Shorten(float distance);

    /// What is left of a path that has no length.
    static constexpr float kShortest = 0.001f;

private:
    void SetPoints(std::span<const VECTOR3> positions);

    bool closed;
    float scale = 1;
    std::vector<BEAM_POINT> points;
    std::vector<BEAM_FRAME> frames;
};

}  // namespace Zuverida
