#include "library/core/bodies/particles.h"
#include "library/include/doruv/doruv.h"

namespace {

using Zuverida::ParticleName;

constexpr int kIndexShift = 32;
constexpr int kTypeShift = 58;
constexpr int kIndexCount = 1 << (kTypeShift - kIndexShift);
constexpr int kTypeCount = 1 << (64 - kTypeShift);

DORUV_PARTICLE_HANDLE PackParticle(const ParticleName& name)
{
    if (name.type >= kTypeCount || name.index >= kIndexCount)
        return 0;
    const auto bits = [](int field) { return static_cast<DORUV_PARTICLE_HANDLE>(field); };
    return bits(name.type) << kTypeShift | bits(name.index) << kIndexShift | bits(name.emitter);
}

ParticleName UnpackParticle(DORUV_PARTICLE_HANDLE handle)
{
    return {.emitter = static_cast<std::int32_t>(handle),
            .type = static_cast<int>(handle >> kTypeShift),
            .index = static_cast<int>((handle >> kIndexShift) % kIndexCount)};
}

}  // namespace

#include "library/exports/particle_handles.inc"
