#pragma once

#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "samples/builder/effect_builder.h"

#include <vector>

namespace Zuverida {

/// An emitter that has taken its first step, the one of no length in which the first particles are born.
class RunningEffect : public CDoruvEmitter {
public:
    explicit RunningEffect(std::shared_ptr<CParticleSystemLib> definition);
    explicit RunningEffect(CFolder& folder);

    /// Answers what the last update did.
    bool Step(int count = 1, double milliseconds = 100);
    CDimension& Type(int index = 0, int part = 0) { return (*GetEmitter(part).GetDimensionSystem())[index]; }
    /// The visible particles of a type, in drawing order.
    std::vector<PARTICLE_VIEW> Views(int type = 0, int part = 0);
    /// The view of a type that has exactly one visible particle.
    PARTICLE_VIEW Only(int type = 0, int part = 0);
};

/// The visible particles of a type, in drawing order.
std::vector<PARTICLE_VIEW> CollectViews(CDimension& dimension);

/// Like `MakeEmitter`, with ten steps and ten emission points a second, and with particles that move from their first
/// step on, to the right.
std::shared_ptr<CParticleSystemLib> MakeSteadyEmitter();

}  // namespace Zuverida
