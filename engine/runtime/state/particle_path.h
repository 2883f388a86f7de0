#pragma once

#include "engine/base/math.h"
#include "engine/runtime/state/indexed_ram.h"

namespace Zuverida {

constexpr int kNoPoint = -1;

/// One link of a chain that runs from a particle back into its past.
struct PathPoint {
    VECTOR3 offset;           ///< from the point before it, in scene units
    int previous = kNoPoint;  ///< towards the particle
    int next = kNoPoint;
};

using PathPointPool = CIndexedRAM<PathPoint>;

/// The trail of one particle: a chain of points that grows at its head, where the particle is, and is used up at its
/// tail. The last few points that left the tail stay on a second chain, which is not drawn but keeps the end of the
/// strip from twitching. All points belong to the pool of the particles type, so a copy of a path is not a second path.
struct PARTICLE_PATH {
    static constexpr int kMostPoints = 10'000;
    /// Each joint of a strip halves the weight of those behind it, so older points would make no visible difference.
    static constexpr int kMostKeptPoints = 6;

    int count = 0;
    float length = 0;
    float previousLength = 0;  ///< before the step that runs ahead of what is shown
    int first = kNoPoint;
    int last = kNoPoint;
    int tailMark = 0;       ///< the strip builder's; cleared whenever a point leaves the tail
    VECTOR3 removedOffset;  ///< of the point that left the tail last
    VECTOR3 tailOffset;     ///< of the last point, before it was shortened
    int keptCount = 0;
    int firstKept = kNoPoint;
    bool pullingIn = false;

    void PushFront(const VECTOR3& offset, PathPointPool& points);
    /// Gives the first point, which must exist, another offset.
    void SetFront(const VECTOR3& offset, PathPointPool& points);
    /// Removes the first point and leaves the others where they are. The caller frees the point that is answered.
    int PopFront(PathPointPool& points);
    /// Removes the last point; with `keep` its whole offset joins the second chain. The caller frees the point that is
    /// answered.
    int PopTail(bool keep, PathPointPool& points);
    /// Adds a step to the front of the second chain, or lengthens the one there if it points the same way.
    void PushTail(const VECTOR3& direction, float distance, PathPointPool& points);
    /// Takes up to `distance` off the last point, which must exist, and lowers `distance` by as much.
    /// @return whether the point was used up.
    bool Advance(float& distance, bool keep, PathPointPool& points);
    /// Whether `length` is within 0.1 of what the points add up to.
    bool CheckLength(const PathPointPool& points) const;

    /// Frees the second chain.
    void Release(PathPointPool& points);
    /// Frees both chains and starts afresh.
    void ReleasePoints(PathPointPool& points);

    /// The record carries the offsets of both chains, so the pool needs no saving. Loading frees the old points and
    /// takes new ones; when it refuses the data, the path is left empty.
    void Serialize(Archive& archive, PathPointPool& points);
};

}  // namespace Zuverida
