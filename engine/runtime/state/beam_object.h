#pragma once

#include "engine/runtime/state/beam_segment.h"

#include <optional>

namespace Zuverida {

class CDoruvEmitter;

/// A stretch of a path, as distances from its start.
struct BeamDash {
    float start = 0;
    float end = 0;

    bool operator==(const BeamDash&) const = default;
};

/// The beam of a running type of the legacy kind: flat strips along the emitter's path, which is cut into dashes and
/// may be jagged. A jagged beam has a choice of paths, each made when it is first asked for. beam_mesher.h turns it
/// into triangles.
class BeamObject {
public:
    static constexpr int kJaggedPathCount = 32;
    static constexpr int kMostDashes = 100'000;

    /// Starts afresh, with copies of both.
    void Rebuild(const PATH_BEAM_SETTINGS& newSettings, std::span<const BEAM_POINT> emitterPath);
    void ResetDashOffset() { dashOffset = static_cast<float>(settings.startPosition); }
    /// Cuts the path into dashes, from the present offset on.
    void LayoutDashes();
    /// Moves the dashes along the path.
    void AdvanceDashes(float distance);
    /// Cuts a distance off the end of the path.
    void Shrink(float distance);

    const PATH_BEAM_SETTINGS& GetSettings() const { return settings; }
    std::span<const BeamDash> GetDashes() const { return dashes; }
    float GetPathLength() const { return pathLength; }
    /// 0 before the first `Rebuild`.
    int GetPathCount() const { return static_cast<int>(paths.size()); }
    /// `slot` must be below `GetPathCount`.
    const BeamPath& GetPath(int slot);
    /// The dashes on the path of a slot, with their ranges set. Valid until the next call.
    std::span<BeamSegment> UpdateSegments(int slot);

    /// How far the texture has moved along the beam.
    float textureScroll = 0;

private:
    bool IsSolid() const;
    float GetDashLength() const { return static_cast<float>(static_cast<std::uint32_t>(settings.segmentLength)); }
    float GetGap() const { return static_cast<float>(settings.segmentStep); }
    int CountDashes(float length) const;
    void WrapDashes();
    void DropDashesPastEnd();

    PATH_BEAM_SETTINGS settings;
    std::vector<VECTOR3> line;
    float pathLength = 0;
    float shrunkBy = 0;
    std::vector<std::optional<BeamPath>> paths;

    float dashOffset = 0;
    std::size_t baseDashCount = 0;  ///< without the second parts of dashes that have been split
    std::vector<BeamDash> dashes;
    std::vector<BeamSegment> segments;
};

/// Lays the beams of a part's legacy types along its path again.
void RebuildPathBeams(CDoruvEmitter& part);

}  // namespace Zuverida
