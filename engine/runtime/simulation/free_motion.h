#pragma once

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/simulation/dimension.h"

namespace Zuverida {

/// A vector of some length along a particle's two direction angles.
inline VECTOR3 FromAngles(const TypeTraits& traits, CachedHeading& cache, float direction, float vertical, float length)
{
    const SinCos around = cache.direction.Of(direction);
    if (traits.motion3d) {
        const SinCos up = cache.vertical.Of(vertical);
        const float level = up.cosine * length;
        return {around.sine * level, up.sine * length, -around.cosine * level};
    }
    const float y = around.cosine * length;
    return {around.sine * length, traits.scene3d ? -y : y, 0};
}

/// Tells how far the particles of one type move in a step while they follow no path. Making one gathers what all
/// particles share, so make one for a pass and drop it afterwards.
class FreeMotion {
public:
    /// Only a real step lets a magnet catch a particle.
    enum class Purpose { Step, Probe };

    FreeMotion(CDimension& dimension, float seconds, Purpose purpose)
        : dimension(dimension), type(dimension.GetType()), tables(dimension.GetCurves().tables),
          traits(dimension.traits), factorsAt(tables.GetFactors()), seconds(seconds), purpose(purpose)
    {
    }

    /// In the emitter's space. The particle's orbit and wobble advance; it stays where it is.
    /// @param sample its place in the tables over its life.
    VECTOR3 ComputeDisplacement(int index, int sample) const;

    /// Whether nothing but its velocity and its weight moves a particle of a type without forces.
    static bool FliesStraight(const ParticleDetails& details)
    {
        return details.orbitRate == 0 && details.wobble.amplitude == 0;
    }

    /// `ComputeDisplacement` for such a particle, but for the test whether it is still.
    VECTOR3 FlyStraight(int index, const PARTICLE_RECORD& particle, ParticleDetails& details,
                        const LifeFactors& factors) const
    {
        const VECTOR3 own = Travel(particle, details, particle.direction, factors);
        if (weightTurns)
            return ToEmitterSpace(index, particle, Lower(own, GetFall(details, factors)));
        return Lower(ToEmitterSpace(index, particle, own), GetFall(details, factors));
    }

    /// A displacement that is too short counts as none.
    static bool IsStill(const VECTOR3& displacement) { return displacement.LengthSquared() < 0.0003f; }

private:
    static VECTOR3 Lower(const VECTOR3& displacement, float fall)
    {
        return {displacement.x, displacement.y + fall, displacement.z};
    }

    VECTOR3 Travel(const PARTICLE_RECORD& particle, ParticleDetails& details, float direction,
                   const LifeFactors& factors) const
    {
        const float distance = particle.velocity * factors.velocity * seconds;
        return FromAngles(traits, details.heading, direction, particle.verticalDirection, distance);
    }

    float GetFall(const ParticleDetails& details, const LifeFactors& factors) const
    {
        const float fall = details.weight * factors.weight * seconds;
        return traits.scene3d ? -fall : fall;
    }

    VECTOR3 ToEmitterSpace(int index, const PARTICLE_RECORD& particle, const VECTOR3& displacement) const
    {
        if (particle.stuck)
            return displacement * dimension.GetTransform().scale;
        if (traits.spatial) {
            const QUATERNION& orientation = dimension.pool.orientations[index];
            if (!HasRotation(orientation))
                return displacement;
            return MultiplyVectorMatrix3(UpdateMatrixCache(dimension.birthTurns.matrix, orientation), displacement);
        }
        if (particle.emitterAngle == 0)
            return displacement;
        const auto [sine, cosine] = GetCachedSinCos(dimension.birthTurns.angle, particle.emitterAngle);
        return {displacement.x * cosine - displacement.y * sine, displacement.x * sine + displacement.y * cosine, 0};
    }

    /// Answers the radians by which the particle's way is bent by now.
    float AdvanceBend(ParticleDetails& details, int sample) const;
    VECTOR3 GetOrbitStep(int index, int sample) const;
    /// Answers whether the displacement now takes the particle to its magnet.
    bool AddForces(int index, VECTOR3& displacement) const;

    bool PausesByDistance(const WobbleState& wobble) const;
    /// Answers the degrees by which the wobble turns the particle in this step.
    float AdvanceWobble(WobbleState& wobble, int sample) const;
    void SwingAtRandom(WobbleState& wobble, int sample) const;
    void SwingToTarget(WobbleState& wobble, int sample) const;
    void TakeTargetFromCurve(WobbleState& wobble, int sample) const;

    CDimension& dimension;
    const CParticlesLib& type;
    const LifeTables& tables;
    const TypeTraits traits;
    const LifeFactorLookup factorsAt;
    const float seconds;
    const Purpose purpose;
    const bool weightTurns = type.rotateGravity;
    const bool hasForces = dimension.actions.HasForces();
};

}  // namespace Zuverida
