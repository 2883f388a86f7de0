#pragma once

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/dimension.h"

#include <bit>
#include <cstdint>

namespace Zuverida {

/// `value == 0` for either zero, without the float comparison's extra step for a NaN.
inline bool IsEitherZero(float value)
{
    return std::bit_cast<std::uint32_t>(value) << 1 == 0;
}

/// Whether a type's particles move in a plane that nothing turns: a 2D scene without 3D motion or turns.
inline bool IsPlanar(const TypeTraits& traits)
{
    return !traits.motion3d && !traits.scene3d && !traits.spatial;
}

/// A vector of some length along a particle's two direction angles.
/// @param elevation the cache of the vertical angle, which the pool keeps for motion in 3D; without one it is worked
/// out.
/// @tparam kPlanar the traits are known to be planar, which saves asking them.
template <bool kPlanar = false, class Heading>
VECTOR3 FromAngles(const TypeTraits& traits, Heading&& heading, CachedAngle* elevation, float direction, float vertical,
                   float length)
{
    const SinCos around = heading.Of(direction);
    if constexpr (kPlanar)
        return {around.sine * length, around.cosine * length, 0};
    if (traits.motion3d) {
        CachedAngle fresh;
        const SinCos up = (elevation != nullptr ? *elevation : fresh).Of(vertical);
        const float level = up.cosine * length;
        return {around.sine * level, up.sine * length, -around.cosine * level};
    }
    const float y = around.cosine * length;
    return {around.sine * length, traits.scene3d ? -y : y, 0};
}

/// A heading whose sine and cosine have been looked up already, for `FromAngles`.
struct KnownHeading {
    SinCos value;
    SinCos Of(float) const { return value; }
};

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

    /// Whether nothing but its velocity and its weight moves a particle of a type without forces. An orbit that has
    /// stopped still bends the way by the angle that it has come to.
    static bool FliesStraight(const DetailsRef& details)
    {
        return (std::bit_cast<std::uint32_t>(details.orbitRate) |
                std::bit_cast<std::uint32_t>(details.orbitAngle.Get()) |
                std::bit_cast<std::uint32_t>(details.wobble.amplitude))
                   << 1 ==
               0;
    }

    /// `ComputeDisplacement` for such a particle, but for the test whether it is still.
    /// @tparam kPlanar the type is known to be `IsPlanar`.
    template <bool kPlanar = false>
    VECTOR3 FlyStraight(int index, const RecordRef& particle, const DetailsRef& details,
                        const LifeFactors& factors) const
    {
        const VECTOR3 own = Travel<kPlanar>(index, particle, details, particle.direction, factors);
        if (weightTurns)
            return ToEmitterSpace<kPlanar>(index, particle.stuck, particle.emitterAngle,
                                           Lower(own, GetFall<kPlanar>(details, factors)));
        return Lower(ToEmitterSpace<kPlanar>(index, particle.stuck, particle.emitterAngle, own),
                     GetFall<kPlanar>(details, factors));
    }

    /// A displacement that is too short counts as none.
    static bool IsStill(const VECTOR3& displacement) { return displacement.LengthSquared() < 0.0003f; }

private:
    static VECTOR3 Lower(const VECTOR3& displacement, float fall)
    {
        return {displacement.x, displacement.y + fall, displacement.z};
    }

    template <bool kPlanar = false>
    VECTOR3 Travel(int index, const RecordRef& particle, const DetailsRef& details, float direction,
                   const LifeFactors& factors) const
    {
        // The heading first: where it has changed, its sine and cosine are a call, across which nothing else of the
        // move need then be kept.
        const KnownHeading heading{details.heading.Of(direction)};
        const float distance = particle.velocity * factors.velocity * seconds;
        SideArray<CachedAngle>& elevations = dimension.pool.elevations;
        return FromAngles<kPlanar>(traits, heading, !kPlanar && elevations ? &elevations[index] : nullptr, direction,
                                   particle.verticalDirection, distance);
    }

    template <bool kPlanar = false>
    float GetFall(const DetailsRef& details, const LifeFactors& factors) const
    {
        const float fall = details.weight * factors.weight * seconds;
        return !kPlanar && traits.scene3d ? -fall : fall;
    }

    /// Takes the two fields of the record that it reads: where it is not inlined, references to all of them would have
    /// to be made for it.
    template <bool kPlanar = false>
    VECTOR3 ToEmitterSpace(int index, bool stuck, float emitterAngle, const VECTOR3& displacement) const
    {
        if (stuck)
            return displacement * dimension.GetTransform().definitionScale;
        if (!kPlanar && traits.spatial) {
            const QUATERNION& orientation = dimension.pool.orientations[index];
            if (!HasRotation(orientation))
                return displacement;
            return MultiplyVectorMatrix3(UpdateMatrixCache(dimension.birthTurns.matrix, orientation), displacement);
        }
        if (IsEitherZero(emitterAngle))
            return displacement;
        const auto [sine, cosine] = GetCachedSinCos(dimension.birthTurns.angle, emitterAngle);
        return {displacement.x * cosine - displacement.y * sine, displacement.x * sine + displacement.y * cosine, 0};
    }

    /// Answers the radians by which the particle's way is bent by now.
    float AdvanceBend(const DetailsRef& details, int sample) const;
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
