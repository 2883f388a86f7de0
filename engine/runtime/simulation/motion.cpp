#include "engine/runtime/simulation/motion.h"

#include "engine/base/random.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/path_motion.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

constexpr float kProbeSeconds = 0.01f;
constexpr float kDirectionLength = 0.3f;

}  // namespace

void OrientAlongMotion(CDimension& dimension, int particle, const VECTOR3& displacement)
{
    if (displacement.LengthSquared() == 0)
        return;
    if (dimension.traits.models)
        dimension.pool.attitudes[particle].direction = displacement.Normalized();
    else
        dimension.pool.Record(particle).angle =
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
    const int sample = dimension.traits.SampleAt(dimension.pool.Record(particle).GetLifePercent());
    return FreeMotion(dimension, kProbeSeconds, FreeMotion::Purpose::Probe).ComputeDisplacement(particle, sample);
}

VECTOR3 DirectionFromAngles(const CDimension& dimension, int particle)
{
    const RecordRef record = dimension.pool.Record(particle);
    CachedAngle heading = dimension.pool.Details(particle).heading.Load();
    CachedAngle elevation = dimension.pool.elevations ? dimension.pool.elevations[particle] : CachedAngle();
    return FromAngles(dimension.traits, heading, &elevation, record.direction, record.verticalDirection, 1)
               .Normalized() *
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
    const RecordRef record = dimension.pool.Record(particle);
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
