#include "library/core/bodies/particles.h"
#include "library/include/doruv/doruv3d.h"

namespace {

using Zuverida::ParticleName;

constexpr int kEmitterCount = 1 << 11;
constexpr int kTypeCount = 1 << 5;
constexpr int kIndexCount = 1 << 16;

DORUV_PARTICLE_HANDLE PackParticle(const ParticleName& name)
{
    if (name.emitter >= kEmitterCount || name.type >= kTypeCount || name.index >= kIndexCount)
        return 0;
    return (static_cast<DORUV_PARTICLE_HANDLE>(name.index) * kTypeCount + name.type) * kEmitterCount + name.emitter;
}

ParticleName UnpackParticle(DORUV_PARTICLE_HANDLE handle)
{
    return {.emitter = static_cast<int>(handle % kEmitterCount),
            .type = static_cast<int>(handle / kEmitterCount % kTypeCount),
            .index = static_cast<int>(handle / kEmitterCount / kTypeCount)};
}

}  // namespace

#include "library/exports/particle_handles.inc"
