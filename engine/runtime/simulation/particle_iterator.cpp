#include "engine/runtime/simulation/particle_iterator.h"

#include "engine/runtime/state/emitter.h"

namespace Zuverida {

DrawOrder::DrawOrder(const CDimension& dimension) : pool(&dimension.pool)
{
    if (pool->previous.inUse) {
        source = Source::PreviousStates;
        count = static_cast<int>(pool->previous.states.size());
        ringStart = pool->previous.ringStart;
    } else if (const IterationOrder order = dimension.GetIterationOrder(); order == IterationOrder::Slots) {
        source = Source::Slots;
        count = pool->highWater;
    } else {
        source = order == IterationOrder::OldestFirst ? Source::OldestFirst : Source::NewestFirst;
        count = static_cast<int>(pool->living.size());
    }
}

std::optional<PARTICLE_VIEW> ParticleIterator::GetNextParticle()
{
    const DrawOrder order(*dimension);
    const ParticleViewer viewer(*dimension);
    while (cursor < order.GetCount()) {
        current = order[cursor++];
        if (PARTICLE_VIEW view; current != kNoParticle && viewer.GetDrawView(current, view))
            return view;
    }
    current = kNoParticle;
    return std::nullopt;
}

int ParticleIterator::GetCurrent() const
{
    return dimension->pool.IsLiving(current) ? current : kNoParticle;
}

std::optional<ParticleIterator> LockParticlesType(CDoruvEmitter& emitter, int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= emitter.GetParticlesTypeCount())
        return std::nullopt;
    return ParticleIterator((*emitter.GetDimensionSystem())[typeIndex]);
}

}  // namespace Zuverida
