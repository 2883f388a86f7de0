#pragma once

#include "engine/base/large_pages.h"
#include "engine/runtime/state/magnet_state.h"
#include "engine/runtime/state/particle.h"
#include "engine/runtime/state/particle_block.h"
#include "engine/runtime/state/particle_path.h"

#include <iterator>
#include <span>
#include <vector>

namespace Zuverida {

/// Resizes without the spare capacity that a vector would add or keep by itself. Memory that it takes anew is backed
/// by large pages where the system can, before the values first touch it.
template <class T>
void ResizeExactly(std::vector<T>& values, std::size_t size)
{
    if (size > values.capacity()) {
        std::vector<T> larger;
        larger.reserve(size);
        AdviseLargePages(larger.data(), size * sizeof(T));
        larger.assign(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
        larger.resize(size);
        values = std::move(larger);
        return;
    }
    values.resize(size);
    values.shrink_to_fit();
}

/// One value per particle slot, for what only some types need. It takes no memory until it is created.
template <class T>
class SideArray {
public:
    explicit operator bool() const { return !values.empty(); }
    T& operator[](int index) { return values[index]; }
    const T& operator[](int index) const { return values[index]; }
    std::span<T> Values() { return values; }
    std::span<const T> Values() const { return values; }

    /// Nothing happens when it is there already.
    void Create(int capacity)
    {
        if (values.empty())
            values.resize(capacity);
    }

    void Drop() { values = std::vector<T>(); }

    /// Gives a slot its default value, if the array is there.
    void Reset(int index)
    {
        if (!values.empty())
            values[index] = T{};
    }

    /// Follows the pool's capacity, if the array is there.
    void Resize(int capacity)
    {
        if (!values.empty())
            ResizeExactly(values, capacity);
    }

private:
    std::vector<T> values;
};

/// The particles as they were before the step that runs ahead, in drawing order, followed by those born in it.
struct PreviousStates {
    bool inUse = false;
    int ringStart = 0;  ///< where drawing starts; it wraps around
    std::vector<PARTICLE_PREV_STATE> states;
};

/// Views taken at birth. Slots are reused last in, first out.
struct StoredViews {
    std::vector<PARTICLE_VIEW> views;
    std::vector<int> freeSlots;

    void Store(StoredViewLink& link, const PARTICLE_VIEW& view);

    void Release(StoredViewLink& link)
    {
        if (link.slot == StoredViewLink::kNone)
            return;
        freeSlots.push_back(link.slot);
        link.slot = StoredViewLink::kNone;
        link.drawn = false;
    }
};

enum class IterationOrder { Slots, NewestFirst, OldestFirst };

/// The storage of one particles type: blocks of eight slots for what every step and frame reads of a particle, as many
/// blocks for what a frame in a plane does not, and parallel arrays for the rest, which share one index per particle.
/// An index stays with its particle for life, but `Allocate` moves the arrays, so hold indices and not references
/// across a birth. Nothing shrinks during a run, and slots are reused last in, first out; replays depend on that order.
class ParticlePool {
public:
    static constexpr int kInitialCapacity = 10;
    /// The fewest slots that the stored slots grow by, up to the capacity.
    static constexpr int kLeastStoredGrowth = 1024;

    ParticlePool()
    {
        SetCapacity(kInitialCapacity);
        StoreSlots(kInitialCapacity);
    }

    int GetCapacity() const { return capacity; }
    /// Sizes the arrays that follow the capacity, and those that follow the stored slots where it leaves some out. New
    /// slots are free.
    void SetCapacity(int capacity);
    /// The slots that the blocks and the variables hold, in whole blocks: never fewer than the high water, and no more
    /// than the capacity rounded up to a block. The slots from here to the capacity have never been handed out since
    /// they last had storage, and have the values of new slots without taking memory.
    int GetStoredSlots() const { return static_cast<int>(blocks.size()) * ParticleBlock::kLanes; }
    /// Gives storage to the slots below `count`, or to all of the capacity where that is less. The new ones have the
    /// values of new slots.
    void StoreSlots(int count);
    /// A slot whose values are those of a default particle.
    int Allocate();
    void Free(int index);
    /// Frees every slot and keeps the memory.
    void Clear();
    /// Frees every slot and gives the memory back.
    void Shrink();
    /// Whether any number names a living particle.
    bool IsLiving(int index) const { return index >= 0 && index < highWater && Record(index).IsAlive(); }

    /// A slot's record, details, look and direction of motion, in its block, for a slot below `GetStoredSlots()`.
    /// Like references, they follow the slot only until the blocks move.
    RecordRef Record(int index) const { return {BlockOf(index), ColdOf(index)}; }
    DetailsRef Details(int index) const { return {BlockOf(index), ColdOf(index)}; }
    LookRef Look(int index) const { return {BlockOf(index), LaneOf(index)}; }
    Vec3Ref Direction(int index) const
    {
        ParticleBlock& block = BlockOf(index);
        const int lane = LaneOf(index);
        return {block.motionX[lane], block.motionY[lane], block.motionZ[lane]};
    }
    ParticleBlock& BlockOf(int index) const
    {
        return const_cast<ParticleBlock&>(blocks[static_cast<unsigned>(index) / ParticleBlock::kLanes]);
    }
    ColdSlot ColdOf(int index) const
    {
        return {&const_cast<ColdStore&>(cold), static_cast<int>(static_cast<unsigned>(index) / ParticleBlock::kLanes),
                LaneOf(index)};
    }
    /// A slot's block and lane, for reading several of its fields.
    BlockSlot SlotOf(int index) const { return {&BlockOf(index), LaneOf(index)}; }
    /// A slot's lane in its block. Slots are never negative, so that this is one instruction.
    static int LaneOf(int index) { return static_cast<int>(static_cast<unsigned>(index) % ParticleBlock::kLanes); }

    /// Keeps a particle for the list that is being built.
    void AddNewborn(int index) { nextLiving.push_back(index); }
    /// Makes the list that was being built the living list.
    void SwapLists();

    /// Starts the previous states afresh from the particles as they are.
    void SnapshotPreviousStates(IterationOrder order);
    /// Does nothing while previous states are not in use.
    void AddPreviousState(int index);
    void DropPreviousStates();
    /// Null for a particle that has none.
    PARTICLE_PREV_STATE* FindPreviousState(int index)
    {
        const int entry = Record(index).previousState;
        return entry < 0 ? nullptr : &previous.states[entry];
    }

    /// Forgets the values that particles have drawn when the count changes.
    void SetVariableCount(int count);
    int GetVariableCount() const { return variableCount; }
    std::span<float> VariablesOf(int index);
    std::span<const float> VariablesOf(int index) const;

    /// Records, details, looks and directions of motion (for what is drawn along it), eight slots a block, for the
    /// stored slots; the slots of the last block beyond the capacity are never handed out.
    std::vector<ParticleBlock> blocks;
    /// What a frame in a plane never reads of them, as many blocks once a slot holds anything there.
    ColdStore cold;
    std::vector<float> variables;  ///< per stored slot, one value for each curve variable of the type; 0 when new
    /// A bit for each slot, set while a step that runs over the slots has advanced its particle already; clear between
    /// steps.
    std::vector<std::uint64_t> advancedSlots;
    /// How the steps of a type whose particles may go plain have gone of late, which chooses how the next one goes.
    struct PlainSteps {
        bool mostlyPlain = false;  ///< seven in eight of the last step's particles, or more, were plain
        int pause = 0;             ///< steps before going over the slots may be tried again
    } plainSteps;

    SideArray<QUATERNION> orientations;  ///< the emitter's at birth, in a 3D scene
    SideArray<CachedAngle> elevations;   ///< of the vertical direction, for motion in 3D; derived, and never saved
    SideArray<ModelAttitude> attitudes;
    SideArray<PathProgress> pathProgress;
    SideArray<PARTICLE_PATH> paths;     ///< trails
    SideArray<VECTOR3> carriedMoves;    ///< of the step that is running, for the trails that the particles carry
    SideArray<VECTOR3> birthPositions;  ///< scene offsets of the planes that a flat emitter left its particles in
    SideArray<VECTOR3> scenePositions;  ///< where the last step left a carried particle that can hit obstacles
    SideArray<MagnetState> magnetStates;
    SideArray<std::uint32_t> serials;  ///< the order of birth among types that are drawn mixed
    SideArray<std::int32_t> userData;  ///< the host's
    // The side arrays follow the capacity: what a slot that has not been handed out holds in one depends on when the
    // array was created (magnets fill theirs), so it is not known without storage.
    /// For each stored slot, like the blocks: a slot beyond them has a new slot's identity.
    std::vector<ParticleIdentity> identities;

    int highWater = 0;  ///< slots below it have been handed out at some time
    /// These three are reserved for the stored slots, which no list can outgrow.
    std::vector<int> freeSlots;
    std::vector<int> living;      ///< as the last step left them, oldest first
    std::vector<int> nextLiving;  ///< built during a step
    PreviousStates previous;
    StoredViews storedViews;

private:
    template <class Operation>
    void ForEachSideArray(Operation&& operation)
    {
        operation(orientations);
        operation(elevations);
        operation(attitudes);
        operation(pathProgress);
        operation(paths);
        operation(carriedMoves);
        operation(birthPositions);
        operation(scenePositions);
        operation(magnetStates);
        operation(serials);
        operation(userData);
    }

    /// Gives the slots from `first` on to the end of their block the values of new slots.
    void ResetTail(int first);
    void ReserveLists();

    int capacity = 0;
    int variableCount = 0;
};

}  // namespace Zuverida
