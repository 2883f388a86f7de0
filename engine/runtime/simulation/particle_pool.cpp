#include "engine/runtime/simulation/particle_pool.h"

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

void ParticlePool::SetCapacity(int capacity)
{
    ResizeExactly(records, capacity);
    ResizeExactly(details, capacity);
    ResizeExactly(looks, capacity);
    ResizeExactly(directions, capacity);
    ResizeExactly(advancedSlots, (capacity + 63) / 64);
    ResizeExactly(variables, static_cast<std::size_t>(capacity) * variableCount);
    ForEachSideArray([capacity](auto& array) { array.Resize(capacity); });
    // No list can outgrow the slots, so a step never has to allocate for one.
    for (std::vector<int>* list : {&freeSlots, &living, &nextLiving})
        list->reserve(capacity);
}

int ParticlePool::Allocate()
{
    int index = highWater;
    if (freeSlots.empty()) {
        if (highWater == GetCapacity())
            SetCapacity(highWater + std::max(highWater / 4, kInitialCapacity));
        ++highWater;
    } else {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    records[index] = {};
    details[index] = {};
    looks[index] = {};
    ForEachSideArray([index](auto& array) { array.Reset(index); });
    return index;
}

void ParticlePool::Free(int index)
{
    PARTICLE_RECORD& particle = records[index];
    particle.remainingLife = 0;
    if (PARTICLE_PREV_STATE* state = FindPreviousState(index))
        state->particle = kNoParticle;
    particle.previousState = -1;
    storedViews.Release(particle.storedView);
    freeSlots.push_back(index);
}

void ParticlePool::Clear()
{
    std::fill_n(records.begin(), highWater, PARTICLE_RECORD{});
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

void ParticlePool::SnapshotPreviousStates(IterationOrder order)
{
    // A particle that is on no living list yet would keep a link into the old states.
    if (!nextLiving.empty())
        DropPreviousStates();
    previous.inUse = true;
    previous.states.clear();
    // Room for the newborns of the step ahead as well, which may take the slots of those that die in it.
    previous.states.reserve(records.size() + records.size() / 4);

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
    PARTICLE_RECORD& particle = records[index];
    particle.previousState = -1;
    if (previous.inUse && particle.IsAlive()) {
        particle.previousState = static_cast<int>(previous.states.size());
        previous.states.push_back({particle, index});
    }
}

void ParticlePool::DropPreviousStates()
{
    for (const PARTICLE_PREV_STATE& state : previous.states) {
        if (state.particle != kNoParticle)
            records[state.particle].previousState = -1;
    }
    previous.states.clear();
    previous.ringStart = 0;
    previous.inUse = false;
}

PARTICLE_PREV_STATE* ParticlePool::FindPreviousState(int index)
{
    const int entry = records[index].previousState;
    return entry < 0 ? nullptr : &previous.states[entry];
}

void ParticlePool::SetVariableCount(int count)
{
    if (count == variableCount)
        return;
    variableCount = count;
    variables.assign(records.size() * count, 0);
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
