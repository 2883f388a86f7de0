#include "engine/runtime/simulation/particle_update.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/physics/actions/contacts.h"
#include "engine/runtime/physics/actions/reactions.h"
#include "engine/runtime/simulation/dimension.h"
#include "engine/runtime/strips/trails.h"

namespace Zuverida {
namespace {

/// Into [0, 360].
float WrapDegrees(float degrees)
{
    return degrees >= 0 && degrees <= 360 ? degrees : degrees - std::floor(degrees / 360) * 360;
}

/// Turns the short way round, and not by more than a particle can in one step.
float TurnTowards(float angle, float target)
{
    constexpr float kLargestTurn = 15;
    target = WrapDegrees(target);
    const float turn = GetShortestTurn(angle, target);
    return std::abs(turn) > kLargestTurn ? WrapDegrees(angle + std::copysign(kLargestTurn, turn)) : target;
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

        const int sample = traits.SampleAt(particle.GetLifePercent());
        VECTOR3 displacement = ComputeDisplacement(dimension, index, sample, step);
        if (hasContacts && !MeetContacts(dimension, index, displacement))
            return false;
        Move(index, displacement);
        Turn(index, sample, displacement);
        if (traits.resizes)
            ApplySizeTables(pool.records[index], pool.details[index], dimension.GetCurves().tables.size, sample);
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

    void Move(int index, const VECTOR3& displacement)
    {
        if (traits.movesTrails)
            RecordTrailMove(dimension, index, step.milliseconds, displacement);
        pool.records[index].position += displacement;
        if (displacement != VECTOR3{})
            pool.directions[index] = displacement;
    }

    void Turn(int index, int sample, const VECTOR3& displacement)
    {
        const PARTICLES_RUN_STATE& state = type.runState;
        if (!state.keepAligned) {
            Spin(index, sample);
        } else if (state.keepAligned2d) {
            float& angle = pool.records[index].angle;
            if (displacement != VECTOR3{})
                angle = TurnTowards(angle, GetAngleOfMotion(traits, displacement));
        } else if (state.keepModelAligned) {
            OrientAlongMotion(dimension, index, displacement);
            Spin(index, sample);
        }
    }

    void Spin(int index, int sample)
    {
        const float turn =
            pool.details[index].spin * dimension.GetCurves().tables.spin.GetFactor(sample) * step.seconds;
        if (turn != 0)
            pool.records[index].angle = WrapDegrees(pool.records[index].angle + turn);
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

}  // namespace

// Flattened, so that what the particles share stays in registers.
[[gnu::flatten]] void AdvanceParticles(CDimension& dimension, ParticleStep step, bool atEmissionPoint)
{
    ParticleUpdater updater(dimension, step, atEmissionPoint);
    const std::vector<int>& living = dimension.pool.living;
    const bool reported = dimension.reports.existence;
    BeginCarryingTrails(dimension);
    for (std::size_t place = 0, count = living.size(); place < count; ++place) {
        if (reported)
            UpdateAndReport(dimension, living[place], step, atEmissionPoint);
        else
            updater.Update(living[place]);
    }
    ExtendAttachedTrails(dimension);
}

bool UpdateParticle(CDimension& dimension, int particle, ParticleStep step, bool atEmissionPoint)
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
