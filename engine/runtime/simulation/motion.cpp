#include "engine/runtime/simulation/motion.h"

#include "engine/base/random.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/emitter.h"
#include "engine/runtime/physics/actions/forces.h"
#include "engine/runtime/simulation/dimension.h"
#include "engine/runtime/simulation/path_motion.h"

namespace Zuverida {
namespace {

/// A displacement whose squared length is below this is no motion.
constexpr float kStandstill = 0.0003f;
constexpr float kProbeSeconds = 0.01f;
constexpr float kDirectionLength = 0.3f;

VECTOR3 FromAngles(const TypeTraits& traits, CachedHeading& cache, float direction, float vertical, float length)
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

/// Turns a point about an axis, by an angle or by a distance along its circle.
VECTOR3 Circle(const VECTOR3& point, Axis axis, float amount, bool byDistance)
{
    const int first = axis == Axis::X ? 1 : 0;
    const int second = axis == Axis::Z ? 1 : 2;
    const float radius = Length2D(point[first], point[second]);
    if (radius == 0)
        return point;

    const float radians = byDistance ? amount / radius : amount * DEG_TO_RAD;
    const float sine = std::sin(radians);
    const float cosine = std::cos(radians);
    VECTOR3 turned = point;
    turned[first] = sine * point[second] + cosine * point[first];
    turned[second] = cosine * point[second] - sine * point[first];
    return turned;
}

/// One step of one particle that follows no path.
class FreeMotion {
public:
    FreeMotion(CDimension& dimension, int index, int sample, float seconds)
        : dimension(dimension), type(dimension.GetType()), particle(dimension.pool.records[index]),
          details(dimension.pool.details[index]), index(index), sample(sample), seconds(seconds)
    {
    }

    VECTOR3 Compute()
    {
        const float distance = particle.velocity * dimension.GetCurves().tables.velocity.GetFactor(sample) * seconds;
        float direction = particle.direction;
        if (details.orbitRate != 0 && !type.aroundEmitter)
            direction += AdvanceBend();
        if (details.wobble.amplitude != 0)
            direction += AdvanceWobble() * DEG_TO_RAD;

        VECTOR3 displacement =
            FromAngles(dimension.traits, details.heading, direction, particle.verticalDirection, distance);
        if (details.orbitRate != 0 && type.aroundEmitter)
            displacement += GetOrbitStep();
        if (type.rotateGravity)
            displacement.y += GetFall();
        displacement = ToEmitterSpace(displacement);
        if (dimension.actions.HasForces() && !particle.passive) {
            caughtAt = ApplyForces(dimension, index, seconds, displacement);
            if (caughtAt)
                return displacement;
        }
        AddLateWeight(displacement);

        if (displacement.LengthSquared() < kStandstill)
            return {};
        if (pausedByDistance)
            details.wobble.timer += displacement.Length();
        return displacement;
    }

    /// Set when the displacement takes the particle to its magnet.
    std::optional<VECTOR3> caughtAt;

private:
    float AdvanceBend()
    {
        details.orbitAngle += details.orbitRate * seconds;
        return details.orbitAngle * dimension.GetCurves().tables.angularVelocity.GetFactor(sample);
    }

    /// The orbit lies in the frame that the emitter had at the particle's birth.
    VECTOR3 GetOrbitStep() const
    {
        const float amount =
            details.orbitRate * seconds * dimension.GetCurves().tables.angularVelocity.GetFactor(sample);
        if (amount == 0)
            return {};
        VECTOR3 point = particle.position;
        if (!particle.stuck && dimension.traits.spatial)
            point = TransformByQuaternion(dimension.pool.orientations[index], point);
        else if (!particle.stuck && particle.emitterAngle != 0)
            point = EmitterTurn::Of({.angle = -particle.emitterAngle}).Apply2d(point);
        return Circle(point, dimension.traits.motion3d ? type.rotationAxis : Axis::Z, amount, type.distanceAngle) -
               point;
    }

    /// Answers the degrees by which the wobble turns the particle in this step.
    float AdvanceWobble()
    {
        WobbleState& wobble = details.wobble;
        if (type.motionDelayMode == MotionDelay::Random) {
            SwingAtRandom(wobble);
        } else if (wobble.timer >= 0) {
            SwingToTarget(wobble);
        } else {
            // The particle holds its new course, and for the last part of the pause goes its original way.
            pausedByDistance = type.motionDelayMode == MotionDelay::ByDistance;
            if (!pausedByDistance)
                wobble.timer += seconds;
            if (wobble.timer >= -(pausedByDistance ? type.motionDelayDistance2 : type.motionDelayTime2))
                return 0;
        }
        return wobble.current;
    }

    void SwingAtRandom(WobbleState& wobble) const
    {
        constexpr float kSwingSeconds = 1.5f;
        constexpr float kTimerUnitsPerSecond = 60;
        TakeTargetFromCurve(wobble);
        if (wobble.timer <= 0)
            UpdateSpinState(wobble, type);
        Approach(wobble, wobble.target / kSwingSeconds * seconds);
        wobble.timer -= seconds * kTimerUnitsPerSecond;
    }

    void SwingToTarget(WobbleState& wobble) const
    {
        const float change = type.motionSmoothness == 0 ? wobble.target - wobble.current
                                                        : wobble.target / type.motionSmoothness * seconds;
        if (Approach(wobble, change) || type.motionSmoothness == 0) {
            TakeTargetFromCurve(wobble);
            UpdateSpinState(wobble, type);
        }
    }

    void TakeTargetFromCurve(WobbleState& wobble) const
    {
        if (dimension.GetCurves().tables.motionRand.active)
            wobble.target = std::copysign(
                dimension.GetCurves().tables.motionRand.GetCyclicValue(sample) * wobble.amplitude, wobble.target);
    }

    /// Answers whether the target has been reached.
    static bool Approach(WobbleState& wobble, float change)
    {
        wobble.current += change;
        const bool reached =
            std::signbit(wobble.target) ? wobble.current <= wobble.target : wobble.current >= wobble.target;
        if (reached)
            wobble.current = wobble.target;
        return reached;
    }

    float GetFall() const
    {
        const float fall = details.weight * dimension.GetCurves().tables.weight.GetFactor(sample) * seconds;
        return dimension.traits.scene3d ? -fall : fall;
    }

    /// Weight that does not turn with the emitter.
    void AddLateWeight(VECTOR3& displacement) const
    {
        if (!type.rotateGravity)
            displacement.y += GetFall();
    }

    VECTOR3 ToEmitterSpace(const VECTOR3& displacement) const
    {
        if (particle.stuck)
            return displacement * dimension.GetTransform().scale;
        if (dimension.traits.spatial) {
            const QUATERNION& orientation = dimension.pool.orientations[index];
            return HasRotation(orientation)
                       ? MultiplyVectorMatrix3(UpdateMatrixCache(dimension.birthTurns.matrix, orientation),
                                               displacement)
                       : displacement;
        }
        if (particle.emitterAngle == 0)
            return displacement;
        const auto [sine, cosine] = GetCachedSinCos(dimension.birthTurns.angle, particle.emitterAngle);
        return {displacement.x * cosine - displacement.y * sine, displacement.x * sine + displacement.y * cosine, 0};
    }

    CDimension& dimension;
    const CParticlesLib& type;
    const PARTICLE_RECORD& particle;
    ParticleDetails& details;
    int index;
    int sample;
    float seconds;
    bool pausedByDistance = false;
};

}  // namespace

[[gnu::flatten]] VECTOR3 ComputeDisplacement(CDimension& dimension, int particle, int sample, ParticleStep step)
{
    if (dimension.traits.followsPath && IsOnPath(dimension, particle)) {
        if (const std::optional<VECTOR3> displacement = FollowPath(dimension, particle, step.milliseconds))
            return *displacement;
    }
    FreeMotion motion(dimension, particle, sample, step.seconds);
    const VECTOR3 displacement = motion.Compute();
    if (motion.caughtAt)
        dimension.pool.magnetStates[particle] = {*motion.caughtAt, MagnetPhase::Caught};
    return displacement;
}

void OrientAlongMotion(CDimension& dimension, int particle, const VECTOR3& displacement)
{
    if (displacement.LengthSquared() == 0)
        return;
    if (dimension.traits.models)
        dimension.pool.attitudes[particle].direction = displacement.Normalized();
    else
        dimension.pool.records[particle].angle =
            dimension.GetType().runState.keepAligned3d ? 0 : GetAngleOfMotion(dimension.traits, displacement);
}

float GetAngleOfMotion(const TypeTraits& traits, const VECTOR3& displacement)
{
    // VectorAngle takes an x of 0 for 0.01, which would tilt a short vertical step.
    const VECTOR2 along = VECTOR2{displacement.x, traits.scene3d ? displacement.y : -displacement.y}.Normalized() * 100;
    return static_cast<float>(VectorAngle(along.x, along.y) * RAD_TO_DEG - 90);
}

VECTOR3 GetMotionDirection(CDimension& dimension, int particle)
{
    if (dimension.traits.followsPath && IsOnPath(dimension, particle))
        return GetPathDirection(dimension, particle);
    const int sample = dimension.traits.SampleAt(dimension.pool.records[particle].GetLifePercent());
    return FreeMotion(dimension, particle, sample, kProbeSeconds).Compute();
}

VECTOR3 DirectionFromAngles(const CDimension& dimension, int particle)
{
    const PARTICLE_RECORD& record = dimension.pool.records[particle];
    CachedHeading heading = dimension.pool.details[particle].heading;
    return FromAngles(dimension.traits, heading, record.direction, record.verticalDirection, 1).Normalized() *
           kDirectionLength;
}

VECTOR3 GetBirthDirection(CDimension& dimension, int particle)
{
    const VECTOR3 motion = GetMotionDirection(dimension, particle);
    return motion == VECTOR3{} ? DirectionFromAngles(dimension, particle) : motion.Normalized() * kDirectionLength;
}

DirectionPair DirectionAngles(float a, float b, float c)
{
    const VECTOR2 level = VECTOR2{a, b}.Normalized() * 100;
    return {static_cast<float>(VectorAngle(level.x, level.y) + PI_D / 2), std::atan2(c, Length2D(a, b))};
}

void AimParticle(CDimension& dimension, int particle, const VECTOR3& vector)
{
    PARTICLE_RECORD& record = dimension.pool.records[particle];
    const bool turned = dimension.traits.spatial && !record.stuck;
    const VECTOR3 own = turned ? TransformByQuaternion(dimension.pool.orientations[particle], vector) : vector;
    if (dimension.traits.motion3d) {
        const DirectionPair angles = DirectionAngles(own.x, own.z, own.y);
        record.direction = angles.direction;
        record.verticalDirection = angles.vertical;
    } else {
        record.direction =
            (GetAngleOfMotion(dimension.traits, own) + 180 - (record.stuck ? 0 : record.emitterAngle)) * DEG_TO_RAD;
    }
}

void UpdateSpinState(WobbleState& wobble, const CParticlesLib& type)
{
    constexpr float kAtRest = 0.0001f;
    const float reach = std::abs(wobble.target);
    if (!type.motionRandWave) {
        wobble.timer = RandomFloat(0, reach * 0.1f);
        wobble.target = RandomFloat(0, 1000) > 500 ? -reach : reach;
    } else {
        wobble.timer = reach * 0.1f;
        if (std::abs(wobble.current) < kAtRest)
            wobble.current = 0;
        else
            wobble.target = wobble.current > 0 ? -reach : reach;
    }

    if (type.motionDelayMode == MotionDelay::ByTime)
        wobble.timer = -(type.motionDelayTime + type.motionDelayTime2);
    else if (type.motionDelayMode == MotionDelay::ByDistance)
        wobble.timer = -(type.motionDelayDistance + type.motionDelayDistance2);
}

}  // namespace Zuverida
