#include "engine/runtime/simulation/particle_update.h"

#include "engine/runtime/simulation/particle_updater.h"
#include "engine/runtime/simulation/slot_pass.h"
#include "engine/runtime/strips/trails.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace Zuverida {
namespace {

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
            const RecordRef particle = pool.Record(index);
            const DetailsRef details = pool.Details(index);
            if (!IsPlain(particle, details, step)) [[unlikely]]
                break;
            particle.remainingLife -= step.milliseconds;
            samples[count] = pool.Look(index).life.Remember(particle, traits);
        }
        allPlain = count == block.size();

        for (std::size_t i = 0; i < count; ++i) {
            const int index = block[i];
            const RecordRef particle = pool.Record(index);
            const DetailsRef details = pool.Details(index);
            const LifeFactors& factors = factorsAt[samples[i]];
            if (traits.resizes)
                ApplySizeTables(particle, details, factors);
            Spin(particle, details, factors, step);
            if (const VECTOR3 displacement = motion.template FlyStraight<kPlanar>(index, particle, details, factors);
                FreeMotion::IsStill(displacement))
                particle.position += VECTOR3{};  // as in any step, a negative zero turns positive
            else
                particle.position += pool.Direction(index) = displacement;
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
    const bool plainType = IsPlainType(dimension);
    BeginCarryingTrails(dimension);
    if (plainType && GoesOverSlots(dimension)) {
        AdvanceOverSlots(dimension, step, atEmissionPoint);
        ExtendAttachedTrails(dimension);
        return;
    }
    ParticleUpdater updater(dimension, step, atEmissionPoint);
    const ParticlePool& pool = dimension.pool;
    const bool planar = IsPlanar(dimension.traits);
    std::size_t plain = 0;
    for (std::size_t place = 0, count = pool.living.size(); place < count;) {
        const int index = pool.living[place];
        if (plainType && IsPlain(pool.Record(index), pool.Details(index), step)) {
            const std::span rest = std::span(pool.living).subspan(place);
            const std::size_t advanced = planar ? AdvancePlainParticles<true>(dimension, rest, step)
                                                : AdvancePlainParticles<false>(dimension, rest, step);
            place += advanced;
            plain += advanced;
            continue;
        }
        if (dimension.reports.existence)
            UpdateAndReport(dimension, index, step, atEmissionPoint);
        else
            updater.Update(index);
        ++place;
    }
    ParticlePool::PlainSteps& history = dimension.pool.plainSteps;
    // Where particles live for some thirty steps, one in sixteen is either newborn and held or about to die; those go
    // in runs of neighbouring slots, and the pass still takes the others in lanes.
    history.mostlyPlain = plain * 8 >= pool.living.size() * 7;
    history.pause = std::max(history.pause - 1, 0);
    ExtendAttachedTrails(dimension);
}

[[gnu::flatten]] bool UpdateParticle(CDimension& dimension, int particle, ParticleStep step, bool atEmissionPoint)
{
    return ParticleUpdater(dimension, step, atEmissionPoint).Update(particle);
}

void RemoveParticle(CDimension& dimension, int particle)
{
    const RecordRef record = dimension.pool.Record(particle);
    const bool destroyedByAction = record.passive && !record.stuck;
    if (!destroyedByAction && dimension.reports.destruction)
        dimension.AddEvent(dimension.MakeEvent(ParticleEventKind::Destruction, particle));
    if (!destroyedByAction && dimension.actions.Get().death.IsSet())
        RunDeathAction(dimension, particle);
    dimension.FreeParticle(particle);
}

}  // namespace Zuverida
