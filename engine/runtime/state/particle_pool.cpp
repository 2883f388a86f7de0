#include "engine/runtime/state/particle_pool.h"

#include <algorithm>
#include <ranges>

namespace Zuverida {

void StoredViews::Store(StoredViewLink& link, const PARTICLE_VIEW& view)
{
    if (freeSlots.empty()) {
        link.slot = views.size();
        views.push_back(view);
        freeSlots.reserve(views.capacity());
    } else {
        link.slot = freeSlots.back();
        freeSlots.pop_back();
        views[link.slot] = view;
    }
}

ColdBlock::ColdBlock()
{
    const PARTICLE_RECORD record;
    const ParticleDetails details;
    for (int lane = 0; lane < ParticleBlock::kLanes; ++lane) {
        verticalDirection[lane] = record.verticalDirection;
        orbitAngle[lane] = details.orbitAngle;
        wobbleCurrent[lane] = details.wobble.current;
        wobbleTarget[lane] = details.wobble.target;
        wobbleTimer[lane] = details.wobble.timer;
    }
}

ColdBlock& ColdStore::Make(int block)
{
    if (blocks.empty())
        ResizeExactly(blocks, count);
    return blocks[block];
}

void ColdStore::Resize(int blockCount)
{
    count = blockCount;
    if (!blocks.empty())
        ResizeExactly(blocks, count);
}

ParticleBlock::ParticleBlock()
{
    // Its own fields take the values that a new slot stores; those of the cold block are zero bits there, which a
    // store without blocks keeps without storing them.
    ColdStore cold;
    for (int lane = 0; lane < kLanes; ++lane) {
        RecordRef(*this, {&cold, 0, lane}).Store(PARTICLE_RECORD{});
        DetailsRef(*this, {&cold, 0, lane}).Store(ParticleDetails{});
        LookRef(*this, lane).Store(ParticleLook{});
        motionX[lane] = motionY[lane] = motionZ[lane] = 0;
    }
}

void ParticlePool::ResetTail(int first)
{
    const int end = (first + ParticleBlock::kLanes - 1) / ParticleBlock::kLanes * ParticleBlock::kLanes;
    for (int index = first; index < end; ++index) {
        Record(index).Store(PARTICLE_RECORD{});
        Details(index).Store(ParticleDetails{});
        Look(index).Store(ParticleLook{});
        identities[index] = {};
        Direction(index) = VECTOR3{};
        std::ranges::fill(VariablesOf(index), 0.0f);
    }
}

void ParticlePool::SetCapacity(int newCapacity)
{
    const bool shrinks = newCapacity < capacity;
    capacity = newCapacity;
    if (shrinks && capacity < GetStoredSlots()) {
        const int blockCount = (capacity + ParticleBlock::kLanes - 1) / ParticleBlock::kLanes;
        ResizeExactly(blocks, blockCount);
        cold.Resize(blockCount);
        ResizeExactly(identities, GetStoredSlots());
        ResizeExactly(variables, static_cast<std::size_t>(GetStoredSlots()) * variableCount);
        // Slots that the capacity leaves out are new slots once it takes them in again.
        ResetTail(capacity);
    }
    ResizeExactly(advancedSlots, (capacity + 63) / 64);
    ForEachSideArray([this](auto& array) { array.Resize(capacity); });
    ReserveLists();
}

void ParticlePool::StoreSlots(int count)
{
    const int blockCount = (std::min(count, capacity) + ParticleBlock::kLanes - 1) / ParticleBlock::kLanes;
    if (blockCount <= std::ssize(blocks))
        return;
    ResizeExactly(blocks, blockCount);
    cold.Resize(blockCount);
    ResizeExactly(identities, GetStoredSlots());
    ResizeExactly(variables, static_cast<std::size_t>(GetStoredSlots()) * variableCount);
    ReserveLists();
}

void ParticlePool::ReserveLists()
{
    // No list can outgrow the slots that have been handed out, so a step never has to allocate for one.
    for (std::vector<int>* list : {&freeSlots, &living, &nextLiving})
        list->reserve(GetStoredSlots());
}

int ParticlePool::Allocate()
{
    int index = highWater;
    if (freeSlots.empty()) {
        if (highWater == GetCapacity())
            SetCapacity(highWater + std::max(highWater / 4, kInitialCapacity));
        // Most of the memory is here, so that a large pool grows it in smaller steps than the capacity; the copies
        // that this adds while a type fills up cost far less than a frame. A small pool, whose count varies more for
        // its size, keeps the whole capacity stored, so that a run a little busier than the last one still finds room.
        if (highWater == GetStoredSlots())
            StoreSlots(highWater + std::max(highWater / 16, kLeastStoredGrowth));
        ++highWater;
    } else {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    Record(index).Store(PARTICLE_RECORD{});
    Details(index).Store(ParticleDetails{});
    Look(index).Store(ParticleLook{});
    identities[index] = {};
    ForEachSideArray([index](auto& array) { array.Reset(index); });
    return index;
}

void ParticlePool::Free(int index)
{
    const RecordRef particle = Record(index);
    particle.remainingLife = 0;
    if (PARTICLE_PREV_STATE* state = FindPreviousState(index))
        state->particle = kNoParticle;
    particle.previousState = -1;
    storedViews.Release(particle.storedView);
    freeSlots.push_back(index);
}

void ParticlePool::Clear()
{
    for (int index = 0; index < highWater; ++index)
        Record(index).Store(PARTICLE_RECORD{});
    highWater = 0;
    freeSlots.clear();
    living.clear();
    nextLiving.clear();
    previous.states.clear();
    previous.ringStart = 0;
    storedViews.views.clear();
    storedViews.freeSlots.clear();
    birthPositions.Drop();
}

void ParticlePool::Shrink()
{
    Clear();
    SetCapacity(kInitialCapacity);
    for (std::vector<int>* list : {&freeSlots, &living, &nextLiving})
        list->shrink_to_fit();
    previous = {};
    storedViews = {};
}

void ParticlePool::SwapLists()
{
    living.swap(nextLiving);
    nextLiving.clear();
}

// Flattened, so that each particle's state is added by the loop that finds it.
[[gnu::flatten]] void ParticlePool::SnapshotPreviousStates(IterationOrder order)
{
    // A particle that is on no living list yet would keep a link into the old states.
    if (!nextLiving.empty())
        DropPreviousStates();
    previous.inUse = true;
    previous.states.clear();
    // Room for the newborns of the step ahead as well, which may take the slots of those that die in it.
    previous.states.reserve(capacity + capacity / 4);

    const auto addAll = [this](auto&& indices) {
        for (const int index : indices)
            AddPreviousState(index);
    };
    if (order == IterationOrder::OldestFirst)
        addAll(living);
    else if (order == IterationOrder::NewestFirst)
        addAll(living | std::views::reverse);
    else
        addAll(std::views::iota(0, highWater));
    previous.ringStart = static_cast<int>(previous.states.size());
}

void ParticlePool::AddPreviousState(int index)
{
    const RecordRef particle = Record(index);
    particle.previousState = -1;
    if (previous.inUse && particle.IsAlive()) {
        particle.previousState = static_cast<int>(previous.states.size());
        previous.states.push_back({particle.Pose(), index});
    }
}

void ParticlePool::DropPreviousStates()
{
    for (const PARTICLE_PREV_STATE& state : previous.states) {
        if (state.particle != kNoParticle)
            Record(state.particle).previousState = -1;
    }
    previous.states.clear();
    previous.ringStart = 0;
    previous.inUse = false;
}

void ParticlePool::SetVariableCount(int count)
{
    if (count == variableCount)
        return;
    variableCount = count;
    variables.assign(static_cast<std::size_t>(GetStoredSlots()) * count, 0);
}

std::span<float> ParticlePool::VariablesOf(int index)
{
    return std::span(variables).subspan(static_cast<std::size_t>(index) * variableCount, variableCount);
}

std::span<const float> ParticlePool::VariablesOf(int index) const
{
    return std::span(variables).subspan(static_cast<std::size_t>(index) * variableCount, variableCount);
}

}  // namespace Zuverida
