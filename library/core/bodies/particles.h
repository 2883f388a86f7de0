#pragma once

#include "library/core/guards.h"

namespace Zuverida {

/// What a particle handle says. Each interface packs it in a way of its own.
struct ParticleName {
    int emitter = 0;  ///< the handle of a single emitter or of a member
    int type = 0;
    int index = 0;
};

/// A particle that is alive now.
struct LivingParticle {
    CDimension& dimension;
    int index;
};

std::optional<LivingParticle> FindParticle(const ParticleName& name);

/// `body(const LivingParticle&)`.
template <class Result, class Body>
Result WithParticle(const ParticleName& name, Result failure, Body&& body) noexcept
{
    const std::optional<LivingParticle> particle = FindParticle(name);
    return WithFound([&] { return particle ? &*particle : nullptr; }, failure, body);
}

int GetParticleData(const LivingParticle& particle);
void SetParticleData(const LivingParticle& particle, int value);
DORUV_VECTOR3 GetScenePosition(const LivingParticle& particle);
void SetScenePosition(const LivingParticle& particle, const DORUV_VECTOR3* position);
float GetProperty(const LivingParticle& particle, int property);
void SetProperty(const LivingParticle& particle, int property, float value);
float GetCollisionRadius(const LivingParticle& particle);
void DetachFromEmitter(const LivingParticle& particle);
void Kill(const LivingParticle& particle);

}  // namespace Zuverida
