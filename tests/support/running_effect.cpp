#include "tests/support/running_effect.h"

#include "engine/runtime/simulation/particle_iterator.h"

#include <gtest/gtest.h>

namespace Zuverida {

RunningEffect::RunningEffect(std::shared_ptr<CParticleSystemLib> definition)
{
    LoadDefinition(std::move(definition));
    Update(0);
}

RunningEffect::RunningEffect(CFolder& folder)
{
    LoadFolder(&folder);
    Update(0);
}

bool RunningEffect::Step(int count, double milliseconds)
{
    bool running = true;
    for (int step = 0; step < count; ++step)
        running = Update(milliseconds);
    return running;
}

std::vector<PARTICLE_VIEW> RunningEffect::Views(int type, int part)
{
    return CollectViews(Type(type, part));
}

PARTICLE_VIEW RunningEffect::Only(int type, int part)
{
    const std::vector<PARTICLE_VIEW> views = Views(type, part);
    EXPECT_EQ(views.size(), 1u);
    return views.empty() ? PARTICLE_VIEW{} : views.front();
}

std::vector<PARTICLE_VIEW> CollectViews(CDimension& dimension)
{
    std::vector<PARTICLE_VIEW> views;
    const ParticleViewer viewer(dimension);
    const DrawOrder order(dimension);
    for (int place = 0; place < order.GetCount(); ++place) {
        if (PARTICLE_VIEW view; order[place] != kNoParticle && viewer.ComputeView(order[place], view))
            views.push_back(view);
    }
    return views;
}

std::shared_ptr<CParticleSystemLib> MakeSteadyEmitter()
{
    auto emitter = MakeEmitter();
    emitter->updateRate = emitter->creationRate = 10;
    emitter->holdPortion = false;
    SetConstant(emitter->emissionRange, 0);
    return emitter;
}

}  // namespace Zuverida
