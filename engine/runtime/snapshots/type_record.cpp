#include "engine/runtime/snapshots/type_record.h"

#include "engine/base/archive.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/snapshots/clock_records.h"
#include "engine/runtime/snapshots/pool_checks.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// The fewest bytes that a slot takes in the record.
constexpr std::size_t kSlotSize = 72;

// A life word and a view word have 29 bits of value below three flags.
constexpr int kFlagShift = 29;
constexpr std::uint32_t kValueMask = (1u << kFlagShift) - 1;

struct FlaggedWord {
    std::uint32_t value = 0;
    bool low = false;
    bool middle = false;
    bool high = false;

    void Serialize(Archive& archive)
    {
        const std::uint32_t flags = (low ? 1u : 0u) | (middle ? 2u : 0u) | (high ? 4u : 0u);
        const std::uint32_t word = archive.Exchange(value | flags << kFlagShift);
        *this = {word & kValueMask, (word >> kFlagShift & 1) != 0, (word >> kFlagShift & 2) != 0,
                 (word >> kFlagShift & 4) != 0};
    }
};

/// One transfer of a type's record. Every array is stored for all slots, after a byte that says whether it is there.
class TypeRecord {
public:
    TypeRecord(Archive& archive, CDimension& dimension, StateOptions options)
        : archive(archive), dimension(dimension), pool(dimension.pool), options(options)
    {
    }

    void Transfer()
    {
        TransferCounters();
        TransferCapacity();
        RequiredArray([this](int slot) { TransferParticle(slot); });
        TransferMotionArrays();
        TransferDrawnValues();
        TransferOtherArrays();
        TransferPreviousStates();
        TransferStoredViews();
        for (std::vector<int>* list : {&pool.freeSlots, &pool.living, &pool.nextLiving})
            TransferSlotList(*list);
        TransferBeam();
        if (archive.IsLoading())
            FinishLoading();
    }

private:
    // Each type repeats how far its emitter has come, which is what lets a particle array alone go on as it would have.
    void TransferCounters()
    {
        CDoruvEmitter& part = dimension.GetEmitter();
        // An emitter in random mode keeps its own seed, or all that load one array would look alike.
        if (const std::uint32_t seed = archive.Exchange(part.random.seed); part.random.fixedSeed)
            part.random.seed = seed;
        archive.Exchange(dimension.livingCount);
        BirthCounters& births = dimension.births;
        archive.Transfer(births.carriedFraction, births.direction, births.height);
        archive.Require(births.carriedFraction >= 0 && births.carriedFraction <= 1, "damaged birth counter");

        EmitterClock clock = part.clock;
        archive.Transfer(clock.lifePercent, clock.nextEmissionPercent, clock.restartPending, clock.finished,
                         clock.activeThisStep);
        clock.intervalStepCount = archive.Exchange<std::uint8_t>(std::min(clock.intervalStepCount, 255));
        RequireSoundClock(archive, clock);
        if (archive.IsLoading())
            part.clock = clock;

        archive.Exchange(false);  // reserved
        if (options.compact)
            archive.Exchange(false);
    }

    void TransferCapacity()
    {
        slotCount = static_cast<int>(archive.TransferCount(pool.GetCapacity(), kSlotSize));
        const int highWater = archive.Exchange(pool.highWater);
        archive.Require(highWater >= 0 && highWater <= std::min(slotCount, CDimensionSystem::kMostParticles),
                        "more particles than slots");
        if (archive.IsLoading()) {
            pool.SetCapacity(std::max(slotCount, ParticlePool::kInitialCapacity));
            // A record may hold values other than a new slot's above the high water, and they are kept.
            pool.StoreSlots(pool.GetCapacity());
            pool.highWater = highWater;
        }
    }

    // The record holds every slot of the capacity. Those that the pool does not store have the values of new slots,
    // which these read. Loading gives storage to every slot first, so that only storing reads them.
    ParticleBlock& BlockOf(int slot) { return slot < pool.GetStoredSlots() ? pool.BlockOf(slot) : newSlots; }
    ColdSlot ColdOf(int slot)
    {
        return slot < pool.GetStoredSlots() ? pool.ColdOf(slot)
                                            : ColdSlot{&newColdSlots, 0, ParticlePool::LaneOf(slot)};
    }
    RecordRef Record(int slot) { return {BlockOf(slot), ColdOf(slot)}; }
    DetailsRef Details(int slot) { return {BlockOf(slot), ColdOf(slot)}; }
    LookRef Look(int slot) { return {BlockOf(slot), ParticlePool::LaneOf(slot)}; }
    Vec3Ref Direction(int slot)
    {
        ParticleBlock& block = BlockOf(slot);
        const int lane = ParticlePool::LaneOf(slot);
        return {block.motionX[lane], block.motionY[lane], block.motionZ[lane]};
    }
    std::span<float> VariablesOf(int slot)
    {
        if (slot < pool.GetStoredSlots())
            return pool.VariablesOf(slot);
        newVariables.assign(pool.GetVariableCount(), 0);
        return newVariables;
    }

    void TransferParticle(int slot)
    {
        PARTICLE_RECORD particle = Record(slot).Load();
        const StoredViewLink link = particle.storedView;
        FlaggedWord view{link.slot, link.keepOnce != 0, link.held != 0, link.drawn != 0};
        FlaggedWord life{particle.totalLife, particle.contact != 0, particle.passive != 0, particle.stuck != 0};
        QUATERNION orientation = pool.orientations ? pool.orientations[slot] : QUATERNION{};

        TransferPose(particle);
        archive.Transfer(particle.colour, particle.remainingLife, particle.emitterAngle, view, orientation);
        if (dimension.GetParentType())
            archive.Transfer(particle.parent);
        archive.Transfer(life, particle.direction, particle.verticalDirection, particle.velocity);
        if (archive.IsStoring() || slot >= pool.highWater)
            return;

        particle.storedView = {view.value & kValueMask, view.low, view.middle, view.high};
        particle.totalLife = life.value & kValueMask;
        particle.contact = life.low;
        particle.passive = life.middle;
        particle.stuck = life.high;
        Record(slot).Store(particle);
        if (pool.orientations)
            pool.orientations[slot] = orientation;
    }

    void TransferPose(ParticlePose& pose) { archive.Transfer(pose.position, pose.size, pose.heightFactor, pose.angle); }

    void TransferMotionArrays()
    {
        RequiredArray([this](int slot) {
            const WobbleRef stored = Details(slot).wobble;
            WobbleState wobble = stored.Load();
            archive.Transfer(wobble.current, wobble.target, wobble.amplitude, wobble.timer);
            if (!archive.IsStoring())
                stored = wobble;
        });
        ReservedArray();
        RequiredArray([this](int slot) {
            const DetailsRef details = Details(slot);
            float orbitAngle = details.orbitAngle;
            archive.Transfer(orbitAngle, details.orbitRate);
            if (!archive.IsStoring())
                details.orbitAngle = orbitAngle;
        });
        OptionalArray(pool.pathProgress, [this](PathProgress& progress) {
            archive.Transfer(progress.startTime, progress.lastPoint);
            archive.Exchange(std::array<std::int32_t, 2>{});  // reserved
        });
        OptionalArray(pool.attitudes,
                      [this](ModelAttitude& attitude) { archive.Transfer(attitude.direction, attitude.spin); });
    }

    void TransferDrawnValues()
    {
        using Details = ParticleDetails;
        for (const auto member : {&Details::baseSize, &Details::weight, &Details::spin})
            DetailArray(member);
        for (const auto member : {&ParticleLook::visibility, &ParticleLook::colourOffset})
            DetailArray(member);
        DetailArray(&ParticleLook::birthTint);
    }

    void TransferOtherArrays()
    {
        TransferIdentities();
        OptionalArray(pool.serials);
        RequiredArray([this](int slot) {
            VECTOR3 direction = Direction(slot);
            archive.Transfer(direction);
            Direction(slot) = direction;
        });
        OptionalArray(pool.birthPositions);
        RequiredArray([this](int slot) {
            for (float& value : VariablesOf(slot))
                archive.Transfer(value);
        });
        OptionalArray(pool.userData);
        OptionalArray(pool.magnetStates);
        OptionalArray(pool.paths, [this](PARTICLE_PATH& path) { path.Serialize(archive, dimension.pathPoints); });
        DetailArray(&ParticleDetails::secondSize);
        OptionalArray(pool.scenePositions);
    }

    // The shared library's record leaves these out, as do records from before particles were numbered; their
    // particles go on unnumbered.
    void TransferIdentities()
    {
        if (!archive.Exchange(!options.compact)) {
            std::ranges::fill(pool.identities, ParticleIdentity{});
            return;
        }
        for (int slot = 0; slot < slotCount; ++slot) {
            ParticleIdentity newIdentity;
            ParticleIdentity& identity = slot < std::ssize(pool.identities) ? pool.identities[slot] : newIdentity;
            archive.Transfer(identity.serial, identity.source);
            archive.TransferEnum<std::uint8_t>(identity.tie, ParticleIdentity::Tie::Detached);
        }
    }

    void TransferPreviousStates()
    {
        PreviousStates& previous = pool.previous;
        const bool present = archive.Exchange(options.previousStates && previous.inUse);
        if (present) {
            archive.Transfer(previous.ringStart);
            archive.TransferList(previous.states, [this](PARTICLE_PREV_STATE& state) {
                TransferPose(state);
                archive.Transfer(state.particle);
            });
        }
        if (archive.IsStoring())
            return;
        previous.inUse = present && options.previousStates;
        if (!previous.inUse)
            previous = {};
    }

    void TransferStoredViews()
    {
        StoredViews& stored = pool.storedViews;
        if (!archive.Exchange(!stored.views.empty()))
            return;
        SkipListCapacity();
        archive.TransferList(stored.views, [this](PARTICLE_VIEW& view) {
            archive.Transfer(view.position, view.size, view.angle, view.colour);
            if (!options.compact)
                archive.Transfer(view.heightFactor);
        });
        SkipListCapacity();
        archive.TransferList(stored.freeSlots);
    }

    void TransferSlotList(std::vector<int>& list)
    {
        SkipListCapacity();
        const std::size_t count = archive.TransferCount(list.size());
        archive.Require(archive.Exchange(true), "missing list of particles");
        archive.TransferElements(list, static_cast<std::int64_t>(count));
    }

    /// Lists take the memory that they need, whatever the record says.
    void SkipListCapacity() { archive.Exchange(slotCount); }

    // The records of the trails carry their points, so the pool of points is never stored.
    void TransferBeam()
    {
        if (!options.compact)
            ReservedArray();
        if (archive.Exchange(!dimension.beam.GetPoints().empty()))
            archive.Transfer(dimension.beam);
    }

    void FinishLoading()
    {
        CheckLoadedPool(archive, pool);
        dimension.livingCount = pool.highWater - static_cast<int>(pool.freeSlots.size());
        dimension.GetOwner().livingCount += dimension.livingCount;
        archive.Require(dimension.GetOwner().livingCount <= CDimensionSystem::kMostParticles, "too many particles");

        // Numbers are due exactly while the type is drawn mixed, which is a setting of the emitter that loads.
        if (dimension.mixCounter)
            pool.serials.Create(pool.GetCapacity());
        else
            pool.serials.Drop();
        if (options.compact)
            CompleteStoredViews();
    }

    void CompleteStoredViews()
    {
        for (int slot = 0; slot < pool.highWater; ++slot) {
            const RecordRef particle = pool.Record(slot);
            if (particle.storedView.slot != StoredViewLink::kNone)
                pool.storedViews.views[particle.storedView.slot].heightFactor = particle.heightFactor;
        }
    }

    template <class TransferSlot>
    void RequiredArray(TransferSlot transfer)
    {
        archive.Require(archive.Exchange(true), "missing particle array");
        for (int slot = 0; slot < slotCount; ++slot)
            transfer(slot);
    }

    template <class T>
    void DetailArray(T ParticleDetails::*member)
    {
        RequiredArray([&](int slot) {
            ParticleDetails details = Details(slot).Load();
            archive.Transfer(details.*member);
            if (!archive.IsStoring())
                Details(slot).Store(details);
        });
    }

    template <class T>
    void DetailArray(T ParticleLook::*member)
    {
        RequiredArray([&](int slot) {
            ParticleLook look = Look(slot).Load();
            archive.Transfer(look.*member);
            if (!archive.IsStoring())
                Look(slot).Store(look);
        });
    }

    /// Refreshing the type afterwards brings back an array that it needs and that the record has not got.
    template <class T, class TransferValue>
    void OptionalArray(SideArray<T>& array, TransferValue transfer)
    {
        if (!archive.Exchange(static_cast<bool>(array)))
            return array.Drop();
        array.Create(pool.GetCapacity());
        for (T& value : array.Values().first(slotCount))
            transfer(value);
    }

    template <class T>
    void OptionalArray(SideArray<T>& array)
    {
        OptionalArray(array, [this](T& value) { archive.Transfer(value); });
    }

    void ReservedArray() { archive.Require(!archive.Exchange(false), "unknown particle array"); }

    Archive& archive;
    CDimension& dimension;
    ParticlePool& pool;
    const StateOptions options;
    int slotCount = 0;
    ParticleBlock newSlots;
    ColdStore newColdSlots;  ///< stores nothing: new slots hold zero bits there
    std::vector<float> newVariables;
};

}  // namespace

TypeActions::TypeActions(CDimension& dimension)
    : dimension(&dimension), reports(dimension.reports), set(dimension.actions.Get())
{
}

void TypeActions::Serialize(Archive& archive)
{
    archive.Transfer(reports.creation, reports.destruction, set.death, reports.existence);
    archive.TransferList(set.obstacles);
    archive.TransferList(set.magnets);
    archive.TransferList(set.winds);
}

void TypeActions::Apply() const
{
    dimension->reports = reports;
    dimension->actions.Assign(set);
}

void TransferTypeState(Archive& archive, CDimension& dimension, StateOptions options)
{
    TypeRecord(archive, dimension, options).Transfer();
}

void CheckParentLinks(const Archive& archive, const CDimension& dimension)
{
    const CDimension* parentType = dimension.GetParentType();
    const int parentSlots = parentType ? parentType->pool.highWater : 0;
    for (int slot = 0; slot < dimension.pool.highWater; ++slot)
        archive.Require(dimension.pool.Record(slot).parent >= kNoParticle &&
                            dimension.pool.Record(slot).parent < parentSlots,
                        "unknown parent particle");
}

}  // namespace Zuverida
