#include "engine/runtime/simulation/particle_update.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/physics/actions/contacts.h"
#include "engine/runtime/physics/actions/reactions.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/path_motion.h"
#include "engine/runtime/strips/trails.h"

#include <array>
#include <bit>
#include <cstdint>

namespace Zuverida {
namespace {

/// Into [0, 360].
float WrapDegrees(float degrees)
{
    // By the bits, 0 to 360 is one comparison; a negative zero is in the range too.
    constexpr std::uint32_t kFullTurn = std::bit_cast<std::uint32_t>(360.0f);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
    if (bits <= kFullTurn || bits == 0x80000000u) [[likely]]
        return degrees;
    return degrees - std::floor(degrees / 360) * 360;
}

/// Turns the short way round, and not by more than a particle can in one step.
float TurnTowards(float angle, float target)
{
    constexpr float kLargestTurn = 15;
    target = WrapDegrees(target);
    const float turn = GetShortestTurn(angle, target);
    return std::abs(turn) > kLargestTurn ? WrapDegrees(angle + std::copysign(kLargestTurn, turn)) : target;
}

void Spin(PARTICLE_RECORD& particle, const ParticleDetails& details, const LifeFactors& factors, ParticleStep step)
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
        PARTICLE_RECORD& particle = pool.records[index];
        if (particle.remainingLife <= step.milliseconds)
            return Die(index);
        particle.remainingLife -= step.milliseconds;

        const bool held = particle.storedView.held;
        AgeStoredView(particle.storedView);
        if (held)
            return FollowParent(index) && Keep(index);

        const int sample = (pool.details[index].life = LifeMemo::Of(particle, traits)).sample;
        VECTOR3 displacement = ComputeDisplacement(index, sample);
        if (hasContacts && !MeetContacts(dimension, index, displacement))
            return false;
        if (traits.movesTrails)
            RecordTrailMove(dimension, index, step.milliseconds, displacement);
        Move(index, displacement);
        Turn(index, factorsAt[sample], displacement);
        if (traits.resizes)
            ApplySizeTables(pool.records[index], pool.details[index], factorsAt[sample]);
        if (!FollowParent(index))
            return false;
        if (traits.clipped && !dimension.IsInsideBackground(index))
            pool.records[index].remainingLife = 1;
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
            if (const std::optional<VECTOR3> displacement = FollowPath(dimension, index, step.milliseconds))
                return *displacement;
        }
        return motion.ComputeDisplacement(index, sample);
    }

    void Move(int index, const VECTOR3& displacement)
    {
        pool.records[index].position += displacement;
        if (displacement != VECTOR3{})
            pool.directions[index] = displacement;
    }

    void Turn(int index, const LifeFactors& factors, const VECTOR3& displacement)
    {
        const PARTICLES_RUN_STATE& state = type.runState;
        if (!state.keepAligned) {
            Spin(pool.records[index], pool.details[index], factors, step);
        } else if (state.keepAligned2d) {
            float& angle = pool.records[index].angle;
            if (displacement != VECTOR3{})
                angle = TurnTowards(angle, GetAngleOfMotion(traits, displacement));
        } else if (state.keepModelAligned) {
            OrientAlongMotion(dimension, index, displacement);
            Spin(pool.records[index], pool.details[index], factors, step);
        }
    }

    /// Lets go of a parent that has died, before its slot is used again. Answers whether the particle survives that.
    bool FollowParent(int index)
    {
        const int parent = pool.records[index].parent;
        if (parent == kNoParticle || dimension.GetParentType()->pool.records[parent].IsAlive())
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
                pool.records[index].remainingLife = 1;
                AgeStoredView(pool.records[index].storedView);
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

[[gnu::noinline]] void UpdateAndReport(CDimension& dimension, int index, ParticleStep step, bool atEmissionPoint)
{
    ParticleEvent event = dimension.MakeEvent(ParticleEventKind::Existence, index);
    if (UpdateParticle(dimension, index, step, atEmissionPoint)) {
        event.destination = dimension.GetParticlePosition(index);
        dimension.AddEvent(event);
    }
}

/// Whether the type's particles go their way with no regard to anything else.
bool IsPlainType(const CDimension& dimension)
{
    const TypeTraits& traits = dimension.traits;
    return !dimension.actions.HasContacts() && !dimension.actions.HasForces() && !dimension.reports.existence &&
           !traits.followsPath && !traits.movesTrails && !traits.clipped && !dimension.GetType().runState.keepAligned;
}

/// Whether a particle of such a type does nothing in a step but age and fly.
bool IsPlain(const PARTICLE_RECORD& particle, const ParticleDetails& details, ParticleStep step)
{
    return particle.remainingLife > step.milliseconds && particle.parent == kNoParticle &&
           particle.storedView.IsIdle() && FreeMotion::FliesStraight(details);
}

/// What `ParticleUpdater::Update` comes to for plain particles, which are most. It stops at the first that is not.
/// A block of particles is aged and looked up in the tables over life first, and moved afterwards: the slow division
/// of one particle's age then overlaps with the work on others.
/// @tparam kPlanar the type is known to be `IsPlanar`, which saves asking for each particle.
/// @return how many it has advanced.
template <bool kPlanar>
[[gnu::flatten, gnu::noinline]] std::size_t AdvancePlainParticles(CDimension& dimension, std::span<const int> indices,
                                                                  ParticleStep step)
{
    constexpr std::size_t kBlock = 32;
    ParticlePool& pool = dimension.pool;
    const std::span records(pool.records);
    const std::span allDetails(pool.details);
    const TypeTraits traits = dimension.traits;
    const LifeFactorLookup factorsAt = dimension.GetCurves().tables.GetFactors();
    const FreeMotion motion(dimension, step.seconds, FreeMotion::Purpose::Step);

    std::size_t done = 0;
    for (bool allPlain = true; allPlain && done < indices.size();) {
        const std::span block = indices.subspan(done, std::min(kBlock, indices.size() - done));
        std::array<int, kBlock> samples;
        std::size_t count = 0;
        for (; count < block.size(); ++count) {
            const int index = block[count];
            PARTICLE_RECORD& particle = records[index];
            ParticleDetails& details = allDetails[index];
            if (!IsPlain(particle, details, step)) [[unlikely]]
                break;
            particle.remainingLife -= step.milliseconds;
            details.life = LifeMemo::Of(particle, traits);
            samples[count] = details.life.sample;
        }
        allPlain = count == block.size();

        for (std::size_t i = 0; i < count; ++i) {
            const int index = block[i];
            PARTICLE_RECORD& particle = records[index];
            ParticleDetails& details = allDetails[index];
            const LifeFactors& factors = factorsAt[samples[i]];
            if (traits.resizes)
                ApplySizeTables(particle, details, factors);
            Spin(particle, details, factors, step);
            if (const VECTOR3 displacement = motion.template FlyStraight<kPlanar>(index, particle, details, factors);
                FreeMotion::IsStill(displacement))
                particle.position += VECTOR3{};  // as in any step, a negative zero turns positive
            else
                particle.position += pool.directions[index] = displacement;
        }
        done += count;
    }
    pool.nextLiving.insert(pool.nextLiving.end(), indices.begin(), indices.begin() + done);
    return done;
}

}  // namespace

// Flattened, so that what the particles share stays at hand.
[[gnu::flatten]] void AdvanceParticles(CDimension& dimension, ParticleStep step, bool atEmissionPoint)
{
    ParticleUpdater updater(dimension, step, atEmissionPoint);
    const ParticlePool& pool = dimension.pool;
    const bool plainType = IsPlainType(dimension);
    const bool planar = IsPlanar(dimension.traits);
    BeginCarryingTrails(dimension);
    for (std::size_t place = 0, count = pool.living.size(); place < count;) {
        const int index = pool.living[place];
        if (plainType && IsPlain(pool.records[index], pool.details[index], step)) {
            const std::span rest = std::span(pool.living).subspan(place);
            place += planar ? AdvancePlainParticles<true>(dimension, rest, step)
                            : AdvancePlainParticles<false>(dimension, rest, step);
            continue;
        }
        if (dimension.reports.existence)
            UpdateAndReport(dimension, index, step, atEmissionPoint);
        else
            updater.Update(index);
        ++place;
    }
    ExtendAttachedTrails(dimension);
}

[[gnu::flatten]] bool UpdateParticle(CDimension& dimension, int particle, ParticleStep step, bool atEmissionPoint)
{
    return ParticleUpdater(dimension, step, atEmissionPoint).Update(particle);
}

void RemoveParticle(CDimension& dimension, int particle)
{
    const PARTICLE_RECORD& record = dimension.pool.records[particle];
    const bool destroyedByAction = record.passive && !record.stuck;
    if (!destroyedByAction && dimension.reports.destruction)
        dimension.AddEvent(dimension.MakeEvent(ParticleEventKind::Destruction, particle));
    if (!destroyedByAction && dimension.actions.Get().death.IsSet())
        RunDeathAction(dimension, particle);
    dimension.FreeParticle(particle);
}

}  // namespace Zuverida
