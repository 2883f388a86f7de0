#include "engine/runtime/strips/trails.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/dimension.h"

namespace Zuverida {
namespace {

/// With this many points in a type, its trails get longer segments in place of more.
constexpr int kMostPointsOfType = 1'000'000;
constexpr float kSmallestMoveSquared = 0.00001f;

/// One particle's trail, with the settings of its type in scene units.
class Trail {
public:
    Trail(CDimension& dimension, int particle) : Trail(dimension, particle, dimension.pool.Record(particle).stuck) {}
    /// For a caller that has read whether the particle is stuck.
    Trail(CDimension& dimension, int particle, bool stuck)
        : path(dimension.pool.paths[particle]), points(dimension.pathPoints), settings(dimension.GetType().trailLength),
          scale(std::abs(dimension.GetTransform().scale)), moveScale(stuck ? 1 : dimension.GetTransform().scale)
    {
    }

    /// Answers the length that the trail lost on the way: by turning back, and by outgrowing its limit.
    float Follow(const VECTOR3& displacement)
    {
        const VECTOR3 move = displacement * moveScale;
        const float retraced = move.LengthSquared() > kSmallestMoveSquared ? LayHead(move) : 0;
        const float excess = std::max(path.length - settings.maxLength * scale, 0.0f);
        Shorten(excess);
        return retraced + excess;
    }

    /// Follows a move that is not the particle's own, after which the trail must be complete anew to be pulled in.
    void Carry(const VECTOR3& displacement)
    {
        Follow(displacement);
        path.pullingIn = IsComplete();
    }

    void PullIn(std::uint32_t milliseconds, float alreadyLost, bool dying)
    {
        path.pullingIn = path.pullingIn || dying || IsComplete();
        if (path.pullingIn)
            Shorten(settings.reductionSpeed * scale * static_cast<float>(milliseconds) / 1000 - alreadyLost);
    }

private:
    bool IsComplete() const { return path.length >= settings.reduceAfter * scale; }

    // The newest segment swings to the particle's new place, and is cut up where that makes it too long.
    float LayHead(const VECTOR3& move)
    {
        const VECTOR3 oldHead = path.count > 0 ? points.GetItem(path.first).offset : VECTOR3{};
        const VECTOR3 piece = oldHead - move;
        const float length = piece.Length();
        if (!std::isfinite(length))
            return 0;

        const VECTOR3 direction = piece.Normalized();
        const float segment = GetSegmentLength(length);
        if (path.count > 0)
            path.SetFront(direction * std::min(length, segment), points);
        else
            path.PushFront(direction * std::min(length, segment), points);
        for (float left = length - segment; left > 0; left -= segment) {
            if (path.count == PARTICLE_PATH::kMostPoints)
                points.Free(path.PopTail(true, points));
            path.PushFront(direction * std::min(left, segment), points);
        }
        return std::max(oldHead.Length() - length, 0.0f);
    }

    float GetSegmentLength(float pieceLength) const
    {
        constexpr float kMostSegmentsOfMove = 256;
        if (points.GetUsedCount() >= kMostPointsOfType)
            return pieceLength;
        return std::max({1.0f, settings.segmentLength * scale, pieceLength / kMostSegmentsOfMove});
    }

    void Shorten(float distance)
    {
        while (distance > 0 && path.count > 0)
            path.Advance(distance, true, points);
    }

    PARTICLE_PATH& path;
    PathPointPool& points;
    const TRAIL_LENGTH& settings;
    const float scale;
    const float moveScale;  ///< from the particle's space into the scene
};

void CarryAlong(CDimension& carried, const ParticlePool& carriers)
{
    ParticlePool& pool = carried.pool;
    BeginCarryingTrails(carried);
    for (const int particle : pool.living) {
        const int parent = pool.Record(particle).parent;
        if (parent == kNoParticle || !carriers.Record(parent).IsAlive())
            continue;
        const VECTOR3& move = carriers.carriedMoves[parent];
        if (pool.paths && move != VECTOR3{})
            Trail(carried, particle).Carry(move);
        if (pool.carriedMoves)
            pool.carriedMoves[particle] = move;
    }
    ExtendAttachedTrails(carried);
}

}  // namespace

void SnapshotParticlePaths(CDimension& dimension)
{
    for (PARTICLE_PATH& path : dimension.pool.paths.Values())
        path.previousLength = path.length;
}

void ExtendTrail(CDimension& dimension, int particle, std::uint32_t milliseconds, const VECTOR3& displacement)
{
    if (milliseconds == 0)
        return;
    // A trail's step neither moves the blocks nor touches the particle, so its block is read once, before it.
    const ParticleBlock& block = dimension.pool.BlockOf(particle);
    const int lane = ParticlePool::LaneOf(particle);
    const bool dying = block.remainingLife[lane] <= 1;
    Trail trail(dimension, particle, (block.lifeWord[lane] & ParticleBlock::kStuckBit) != 0);
    const float lost = trail.Follow(displacement);
    trail.PullIn(milliseconds, lost, dying);
}

void DragTrail(CDimension& dimension, int particle, const VECTOR3& displacement)
{
    PARTICLE_PATH& path = dimension.pool.paths[particle];
    const float length = path.length;
    Trail(dimension, particle).Carry(displacement);
    path.previousLength += path.length - length;
}

void BeginCarryingTrails(CDimension& dimension)
{
    std::ranges::fill(dimension.pool.carriedMoves.Values(), VECTOR3{});
}

void RecordTrailMove(CDimension& dimension, int particle, std::uint32_t milliseconds, const VECTOR3& displacement)
{
    if (dimension.pool.paths)
        ExtendTrail(dimension, particle, milliseconds, displacement);
    if (dimension.pool.carriedMoves)
        dimension.pool.carriedMoves[particle] = displacement;
}

void ExtendAttachedTrails(CDimension& dimension)
{
    if (!dimension.pool.carriedMoves)
        return;
    for (const int index : dimension.GetType().runState.attachedTrailChildren) {
        CDimension* child = dimension.GetOwner().Find(index);
        if (child && child->GetParentType() == &dimension)
            CarryAlong(*child, dimension.pool);
    }
}

}  // namespace Zuverida
