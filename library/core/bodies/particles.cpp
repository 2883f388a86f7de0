#include "library/core/bodies/particles.h"

#include "engine/runtime/simulation/actions/contacts.h"
#include "engine/runtime/simulation/actions/reactions.h"
#include "engine/runtime/simulation/motion.h"
#include "engine/runtime/simulation/particle_moves.h"
#include "engine/runtime/simulation/particle_properties.h"
#include "library/core/host_values.h"

namespace Zuverida {
namespace {

RecordRef RecordOf(const LivingParticle& particle)
{
    return particle.dimension.pool.Record(particle.index);
}

/// From the space that the particle's record is in to the scene.
float GetSceneScale(const LivingParticle& particle)
{
    return RecordOf(particle).stuck ? 1 : particle.dimension.GetTransform().scale;
}

std::optional<ParticleProperty> ReadProperty(int number)
{
    return ReadEnum(number, ParticleProperty::Visibility);
}

}  // namespace

std::optional<LivingParticle> FindParticle(const ParticleName& name)
{
    CDimension* dimension = WithEmitter(name.emitter, static_cast<CDimension*>(nullptr), [&](CDoruvEmitter& emitter) {
        return emitter.IsGroup() ? nullptr : emitter.GetDimensionSystem()->Find(name.type);
    });
    if (!dimension || !dimension->pool.IsLiving(name.index))
        return std::nullopt;
    return LivingParticle{*dimension, name.index};
}

int GetParticleData(const LivingParticle& particle)
{
    const ParticlePool& pool = particle.dimension.pool;
    return pool.userData ? pool.userData[particle.index] : 0;
}

void SetParticleData(const LivingParticle& particle, int value)
{
    ParticlePool& pool = particle.dimension.pool;
    pool.userData.Create(pool.GetCapacity());
    pool.userData[particle.index] = value;
}

DORUV_VECTOR3 GetScenePosition(const LivingParticle& particle)
{
    return ToHost(particle.dimension.GetParticlePosition(particle.index));
}

void SetScenePosition(const LivingParticle& particle, const DORUV_VECTOR3* position)
{
    const auto& [dimension, index] = particle;
    const float scale = GetSceneScale(particle);
    if (const std::optional target = ReadVector(position); target && scale != 0)
        MoveParticle(dimension, index, (*target - dimension.GetParticlePosition(index)) / scale);
}

float GetProperty(const LivingParticle& particle, int property)
{
    const std::optional known = ReadProperty(property);
    return known ? GetParticleProperty(particle.dimension, particle.index, *known) : 0;
}

void SetProperty(const LivingParticle& particle, int property, float value)
{
    if (const std::optional known = ReadProperty(property); known && std::isfinite(value))
        SetParticleProperty(particle.dimension, particle.index, *known, value);
}

float GetCollisionRadius(const LivingParticle& particle)
{
    return GetParticleRadius(particle.dimension, particle.index, GetSceneScale(particle));
}

void DetachFromEmitter(const LivingParticle& particle)
{
    const auto& [dimension, index] = particle;
    if (!RecordOf(particle).stuck)
        StickParticle(dimension, index, dimension.GetParticlePosition(index), DirectionFromAngles(dimension, index));
}

// It is still on the list of the living, so the next step takes it off that and frees its slot.
void Kill(const LivingParticle& particle)
{
    RecordOf(particle).passive = true;
    RecordOf(particle).remainingLife = 0;
}

}  // namespace Zuverida
