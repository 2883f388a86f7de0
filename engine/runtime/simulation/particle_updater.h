#pragma once

// The step of one particle, which the passes over a type's particles share. Included by their sources alone, so that
// the step is inlined into each pass.

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/simulation/actions/contacts.h"
#include "engine/runtime/simulation/actions/reactions.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/particle_update.h"
#include "engine/runtime/simulation/path_motion.h"
#include "engine/runtime/strips/trails.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace Zuverida {

/// Into [0, 360].
inline float WrapDegrees(float degrees)
{
    // By the bits, 0 to 360 is one comparison; a negative zero is in the range too.
    constexpr std::uint32_t kFullTurn = std::bit_cast<std::uint32_t>(360.0f);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
    if (bits <= kFullTurn || bits == 0x80000000u) [[likely]]
        return degrees;
    return degrees - std::floor(degrees / 360) * 360;
}

/// Turns the short way round, and not by more than a particle can in one step.
inline float TurnTowards(float angle, float target)
{
    constexpr float kLargestTurn = 15;
    target = WrapDegrees(target);
    const float turn = GetShortestTurn(angle, target);
    return std::abs(turn) > kLargestTurn ? WrapDegrees(angle + std::copysign(kLargestTurn, turn)) : target;
}

inline void Spin(const RecordRef& particle, const DetailsRef& details, const LifeFactors& factors, ParticleStep step)
{
    const float turn = details.spin * factors.spin * step.seconds;
    if (!IsEitherZero(turn))
        particle.angle = WrapDegrees(particle.angle + turn);
}

/// One step for the particles of one type. Actions may give birth in the middle of it, which moves the pool's arrays,
/// so every stage looks its particle up by index.
class ParticleUpdater {
public:
    ParticleUpdater(CDimension& dimension, ParticleStep step, bool atEmissionPoint)
        : dimension(dimension), pool(dimension.pool), type(dimension.GetType()), traits(dimension.traits), step(step),
          atEmissionPoint(atEmissionPoint)
    {
    }

    /// Answers whether the particle is still alive.
    bool Update(int index)
    {
        const RecordRef particle = pool.Record(index);
        if (particle.remainingLife <= step.milliseconds)
            return Die(index);
        particle.remainingLife -= step.milliseconds;

        const bool held = particle.storedView.held;
        AgeStoredView(particle.storedView);
        if (held)
            return FollowParent(index) && Keep(index);

        const int sample = pool.Look(index).life.Remember(particle, traits);
        VECTOR3 displacement = ComputeDisplacement(index, sample);
        if (hasContacts && !MeetContacts(dimension, index, displacement, step.seconds, sample))
            return false;
        if (traits.movesTrails)
            RecordTrailMove(dimension, index, step.milliseconds, displacement);
        Move(index, displacement);
        Turn(index, factorsAt[sample], displacement);
        if (traits.resizes)
            ApplySizeTables(pool.Record(index), pool.Details(index), factorsAt[sample]);
        if (!FollowParent(index))
            return false;
        if (traits.clipped && !dimension.IsInsideBackground(index))
            pool.Record(index).remainingLife = 1;
        return Keep(index);
    }

private:
    void AgeStoredView(StoredViewLink& link) const
    {
        if (link.held) {
            link.held = !atEmissionPoint;
        } else if (link.slot != StoredViewLink::kNone) {
            if (link.drawn || (atEmissionPoint && !link.keepOnce))
                pool.storedViews.Release(link);
            else if (atEmissionPoint)
                link.keepOnce = false;
        }
    }

    VECTOR3 ComputeDisplacement(int index, int sample) const
    {
        if (traits.followsPath && IsOnPath(dimension, index)) {
            if (const std::optional<VECTOR3> displacement = FollowPath(dimension, index, step, sample))
                return *displacement;
        }
        return motion.ComputeDisplacement(index, sample);
    }

    void Move(int index, const VECTOR3& displacement)
    {
        ParticleBlock& block = pool.BlockOf(index);
        const int lane = ParticlePool::LaneOf(index);
        block.x[lane] += displacement.x;
        block.y[lane] += displacement.y;
        block.z[lane] += displacement.z;
        // Any component but a zero of either sign leaves a bit when the three are joined and the sign is shifted
        // out: one test, whichever component a particle moves along.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(displacement.x) |
                                   std::bit_cast<std::uint32_t>(displacement.y) |
                                   std::bit_cast<std::uint32_t>(displacement.z);
        if (bits << 1 != 0) [[likely]] {
            block.motionX[lane] = displacement.x;
            block.motionY[lane] = displacement.y;
            block.motionZ[lane] = displacement.z;
        }
    }

    void Turn(int index, const LifeFactors& factors, const VECTOR3& displacement)
    {
        const PARTICLES_RUN_STATE& state = type.runState;
        if (!state.keepAligned) {
            Spin(pool.Record(index), pool.Details(index), factors, step);
        } else if (state.keepAligned2d) {
            float& angle = pool.Record(index).angle;
            if (displacement != VECTOR3{})
                angle = TurnTowards(angle, GetAngleOfMotion(traits, displacement));
        } else if (state.keepModelAligned) {
            OrientAlongMotion(dimension, index, displacement);
            Spin(pool.Record(index), pool.Details(index), factors, step);
        }
    }

    /// Lets go of a parent that has died, before its slot is used again. Answers whether the particle survives that.
    bool FollowParent(int index)
    {
        const int parent = pool.Record(index).parent;
        if (parent == kNoParticle || dimension.GetParentType()->pool.Record(parent).IsAlive())
            return true;
        dimension.DetachParticle(index);
        if (type.destroyWithEmitter)
            RemoveParticle(dimension, index);
        return !type.destroyWithEmitter;
    }

    bool Keep(int index)
    {
        pool.AddNewborn(index);
        return true;
    }

    /// A particle outlives its time until its trail has been pulled in.
    bool Die(int index)
    {
        if (pool.paths) {
            if (!FollowParent(index))
                return false;
            ExtendTrail(dimension, index, step.milliseconds, {});
            if (pool.paths[index].count > 0) {
                pool.Record(index).remainingLife = 1;
                AgeStoredView(pool.Record(index).storedView);
                return Keep(index);
            }
        }
        RemoveParticle(dimension, index);
        return false;
    }

    CDimension& dimension;
    ParticlePool& pool;
    const CParticlesLib& type;
    const TypeTraits traits;
    const ParticleStep step;
    const bool atEmissionPoint;
    const FreeMotion motion{dimension, step.seconds, FreeMotion::Purpose::Step};
    const LifeFactorLookup factorsAt = dimension.GetCurves().tables.GetFactors();
    const bool hasContacts = dimension.actions.HasContacts();
};

/// Whether a particle of such a type does nothing in a step but age and fly.
inline bool IsPlain(const RecordRef& particle, const DetailsRef& details, ParticleStep step)
{
    return particle.remainingLife > step.milliseconds && particle.parent == kNoParticle &&
           particle.storedView.IsIdle() && FreeMotion::FliesStraight(details);
}

}  // namespace Zuverida
