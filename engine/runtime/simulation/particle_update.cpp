#include "engine/runtime/simulation/particle_update.h"

#include "engine/base/processor.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/physics/actions/contacts.h"
#include "engine/runtime/physics/actions/reactions.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/path_motion.h"
#include "engine/runtime/simulation/slot_rows.h"
#include "engine/runtime/strips/trails.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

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

void Spin(const RecordRef& particle, const DetailsRef& details, const LifeFactors& factors, ParticleStep step)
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

        const int sample = (pool.Look(index).life = LifeMemo::Of(particle, traits)).sample;
        VECTOR3 displacement = ComputeDisplacement(index, sample);
        if (hasContacts && !MeetContacts(dimension, index, displacement))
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
            if (const std::optional<VECTOR3> displacement = FollowPath(dimension, index, step.milliseconds))
                return *displacement;
        }
        return motion.ComputeDisplacement(index, sample);
    }

    void Move(int index, const VECTOR3& displacement)
    {
        pool.Record(index).position += displacement;
        if (displacement != VECTOR3{})
            pool.Direction(index) = displacement;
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
bool IsPlain(const RecordRef& particle, const DetailsRef& details, ParticleStep step)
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
            samples[count] = (pool.Look(index).life = LifeMemo::Of(particle, traits)).sample;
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

/// Whether a slot's bit is set among `ParticlePool::advancedSlots`.
inline bool HasBit(const std::uint64_t* bits, int slot)
{
    const auto place = static_cast<unsigned>(slot);
    return (bits[place / 64] >> place % 64 & 1) != 0;
}

/// Advances the plain particles of a planar type in the order of their slots, eight neighbours at a time, each lane
/// through the same operations in the same order as `AdvancePlainParticles<true>`; eight that are not all plain, or
/// of which one is stuck or turned with its emitter, go one by one. Plain particles draw nothing at random and touch
/// no other particle, so it does not matter that they go before the others of the living list. It relies on every
/// slot below the high-water mark being either on the living list or free, with no life left: so the list that is
/// being built must be empty.
class SlotPass {
public:
    SlotPass(CDimension& dimension, ParticleStep step)
        : pool(dimension.pool), traits(dimension.traits), factorsAt(dimension.GetCurves().tables.GetFactors()),
          motion(dimension, step.seconds, FreeMotion::Purpose::Step), step(step)
    {
    }

    /// What a pass has done.
    struct Done {
        int eightsInLanes = 0;  ///< how many eights went in lanes
        int advanced = 0;       ///< how many particles it advanced, each with its bit set
    };

    /// Advances the plain particles below the high-water mark and sets their bits among `advancedSlots`. Blocks of four
    /// times eight slots are aged and looked up in the tables first, and moved afterwards, so that the slow division of
    /// one eight overlaps with the work on the others.
    // Never inlined: a caller that is built for any processor must not take in its lanes, as clang's flatten would.
    ZUVERIDA_AVX2 [[gnu::noinline]] Done Run() const
    {
        Done done;
        for (int slot = 0; slot < pool.highWater; slot += 8) {
            int plain = 0;
            for (int k = 0; k < 8 && slot + k < pool.highWater; ++k) {
                if (IsPlain(pool.Record(slot + k), pool.Details(slot + k), step)) {
                    AdvanceOne(slot + k);
                    pool.advancedSlots[(slot + k) / 64] |= std::uint64_t{1} << (slot + k) % 64;
                    ++plain;
                }
            }
            done.advanced += plain;
            done.eightsInLanes += plain == 8;
        }
        return done;
    }

private:
    /// `ParticleUpdater::Update` for a plain particle.
    void AdvanceOne(int index) const
    {
        const RecordRef particle = pool.Record(index);
        const DetailsRef details = pool.Details(index);
        particle.remainingLife -= step.milliseconds;
        const LifeFactors& factors = factorsAt[(pool.Look(index).life = LifeMemo::Of(particle, traits)).sample];
        if (traits.resizes)
            ApplySizeTables(particle, details, factors);
        Spin(particle, details, factors, step);
        if (const VECTOR3 displacement = motion.FlyStraight<true>(index, particle, details, factors);
            FreeMotion::IsStill(displacement))
            particle.position += VECTOR3{};
        else
            particle.position += pool.Direction(index) = displacement;
    }

    ParticlePool& pool;
    const TypeTraits traits;
    const LifeFactorLookup factorsAt;
    const FreeMotion motion;
    const ParticleStep step;
};

/// Steps in the order of the list after a pass over the slots that did not pay.
constexpr int kSlotPassPause = 64;

/// Whether a type's step can go over the slots: its particles move in a plane, nearly all were plain in the last step,
/// none has been born in this one yet, this processor has AVX2, and the living fill most of the slots below the
/// high-water mark.
bool GoesOverSlots(const CDimension& dimension)
{
    const ParticlePool& pool = dimension.pool;
    return IsPlanar(dimension.traits) && pool.plainSteps.mostlyPlain && pool.plainSteps.pause == 0 &&
           pool.nextLiving.empty() && pool.living.size() >= 64 && pool.living.size() * 8 >= pool.highWater * 7u &&
           HasAvx2();
}

/// `AdvanceParticles` for a plain type whose step goes over the slots: the plain particles first, in the order of their
/// slots, then the others in the order of the list, which the survivors keep.
[[gnu::flatten, gnu::noinline]] void AdvanceOverSlots(CDimension& dimension, ParticleStep step, bool atEmissionPoint)
{
    ParticlePool& pool = dimension.pool;
    const SlotPass::Done done = SlotPass(dimension, step).Run();
    // Where fewer than three in four went in lanes, the others went one by one at a greater cost than in the order of
    // the list, so the next steps go in that order for a while.
    if (done.eightsInLanes * 32 < std::ssize(pool.living) * 3)
        pool.plainSteps = {.mostlyPlain = false, .pause = kSlotPassPause};
    // The others may give birth, which moves the pool's arrays.
    ParticleUpdater updater(dimension, step, atEmissionPoint);
    const std::size_t count = pool.living.size();
    // The particles that the pass left are mostly the oldest, about to die, at the front of the list, and the youngest,
    // held until the next emission point, at its end. Each advanced particle is on the list and none is on it twice, so
    // once as many have been found in front of those at the end as the pass left less those, the particles in between
    // have all been advanced and are kept without being looked at. (Were a slot on the list twice, they would never all
    // be found, and the whole list would be looked through.)
    const std::uint64_t* advanced = pool.advancedSlots.data();
    std::ptrdiff_t left = std::ssize(pool.living) - done.advanced;
    std::size_t youngest = count;  // where the run of those left at the end begins
    while (youngest > 0 && left > 0 && !HasBit(advanced, pool.living[youngest - 1])) {
        --youngest;
        --left;
    }
    std::size_t place = 0;
    std::size_t run = 0;  // where the advanced particles that are not yet kept begin
    for (;;) {
        const int* const living = pool.living.data();
        advanced = pool.advancedSlots.data();
        if (left == 0 && place < youngest)
            place = youngest;
        while (place < count && HasBit(advanced, living[place]))
            ++place;
        pool.nextLiving.insert(pool.nextLiving.end(), pool.living.begin() + run, pool.living.begin() + place);
        if (place == count)
            break;
        const int index = pool.living[place];
        run = ++place;
        if (place <= youngest)
            --left;
        updater.Update(index);
    }
    std::ranges::fill(pool.advancedSlots, 0);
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
    history.mostlyPlain = plain * 32 >= pool.living.size() * 31;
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
