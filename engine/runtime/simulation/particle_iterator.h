#pragma once

#include "engine/runtime/simulation/particle_view.h"

#include <optional>

namespace Zuverida {

class CDoruvEmitter;

/// The particles of one type in drawing order, as a list that can be read at any place. In interpolation mode these are
/// the particles of the previous step and those born since. It is valid until the emitter is next updated.
class DrawOrder {
public:
    explicit DrawOrder(const CDimension& dimension);

    /// The number of places, and so at least the number of particles.
    int GetCount() const { return count; }

    /// The particle at a place, or `kNoParticle` where one has gone.
    int operator[](int place) const
    {
        const int index = IndexAt(place);
        return index != kNoParticle && GatherReads::IsAlive(*pool, index) ? index : kNoParticle;
    }

    /// The particle at a place, which may have died since, or `kNoParticle`.
    int ParticleAt(int place) const { return IndexAt(place); }

    /// The living list where it is the order, with the particles that have died in it; else nothing.
    std::span<const int> GetOldestFirst() const
    {
        return source == Source::OldestFirst ? std::span<const int>(pool->living) : std::span<const int>();
    }

    bool FollowsPreviousStates() const { return source == Source::PreviousStates; }

    /// Calls `visit(index, slot)` for each particle, with its block and lane.
    template <class Visitor>
    void ForEach(Visitor&& visit) const
    {
        if (source == Source::OldestFirst) {
            for (const int index : pool->living) {
                if (const BlockSlot slot = pool->SlotOf(index); GatherReads::IsAlive(slot)) [[likely]]
                    visit(index, slot);
            }
            return;
        }
        for (int place = 0; place < count; ++place) {
            const int index = IndexAt(place);
            if (index == kNoParticle)
                continue;
            if (const BlockSlot slot = pool->SlotOf(index); GatherReads::IsAlive(slot))
                visit(index, slot);
        }
    }

private:
    enum class Source { PreviousStates, OldestFirst, NewestFirst, Slots };

    int IndexAt(int place) const
    {
        switch (source) {
        case Source::PreviousStates:
            place += ringStart;
            return pool->previous.states[place < count ? place : place - count].particle;
        case Source::OldestFirst:
            return pool->living[place];
        case Source::NewestFirst:
            return pool->living[count - 1 - place];
        case Source::Slots:
            break;
        }
        return place;
    }

    const ParticlePool* pool;
    Source source;
    int count;
    int ringStart = 0;
};

/// Calls `visit(index, view)` for each visible particle of a type, in drawing order. This is the fast way to draw.
template <class Visitor>
[[gnu::flatten]] void ForEachVisibleParticle(CDimension& dimension, Visitor&& visit)
{
    const ParticleViewer viewer(dimension);
    const DrawOrder order(dimension);
    if (const std::span<const int> oldestFirst = order.GetOldestFirst(); !oldestFirst.empty()) {
        viewer.ForEachVisibleOf(oldestFirst, visit);
        return;
    }
    if (order.FollowsPreviousStates()) {
        viewer.ForEachVisibleAt(
            order.GetCount(), [order](int place) { return order.ParticleAt(place); }, visit);
        return;
    }
    order.ForEach([&](int index, BlockSlot slot) {
        if (PARTICLE_VIEW view; viewer.GetDrawView(index, slot, view)) [[likely]]
            visit(index, view);
    });
}

/// Hands a host the visible particles of one type, one at a time. It stays safe to use when the emitter is updated in
/// between, but not after the emitter is bound again or destroyed.
class ParticleIterator {
public:
    explicit ParticleIterator(CDimension& dimension) : dimension(&dimension) {}

    /// Nothing once all have been handed out.
    std::optional<PARTICLE_VIEW> GetNextParticle();
    /// The index of the particle last handed out, or `kNoParticle`.
    int GetCurrent() const;
    CDimension& GetDimension() const { return *dimension; }

private:
    CDimension* dimension;
    int cursor = 0;
    int current = kNoParticle;
};

/// Starts direct access to a particles type; nothing for an index that names none. Dropping the result ends the access.
std::optional<ParticleIterator> LockParticlesType(CDoruvEmitter& emitter, int typeIndex);

}  // namespace Zuverida
