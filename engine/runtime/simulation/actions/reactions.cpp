#include "engine/runtime/simulation/actions/reactions.h"

#include "engine/runtime/simulation/birth.h"
#include "engine/runtime/simulation/motion.h"
#include "engine/runtime/simulation/particle_update.h"
#include "engine/runtime/state/dimension.h"

namespace Zuverida {
namespace {

/// With the motion of the particle that carries it. A particle at rest is sped up until it moves, and keeps that
/// speed for what it passes on; one that no speed moves keeps its own.
VECTOR3 GetHeading(CDimension& dimension, int particle)
{
    constexpr int kMostSpeedUps = 16;
    const RecordRef record = dimension.pool.Record(particle);
    const auto motionOf = [&dimension, &record, particle] {
        VECTOR3 motion = GetMotionDirection(dimension, particle);
        if (record.parent != kNoParticle)
            motion += GetMotionDirection(*dimension.GetParentType(), record.parent);
        return motion;
    };
    const float velocity = record.velocity;
    VECTOR3 motion = motionOf();
    for (int tries = 0; motion == VECTOR3{} && tries < kMostSpeedUps; ++tries) {
        record.velocity = record.velocity + 1;
        motion = motionOf();
    }
    if (motion != VECTOR3{})
        return motion.Normalized();
    record.velocity = velocity;
    return DirectionFromAngles(dimension, particle).Normalized();
}

void MoveIntoScene(ParticlePose& pose, const EMITTER_TRANSFORM& transform)
{
    pose.position = transform.ToScene(pose.position);
    pose.size *= transform.scale;
}

}  // namespace

void CreateByAction(CDimension& source, int particle, const ACTION_EMITTER& creation, const ActionCause& cause)
{
    if (CDimension* target = FindActionTarget(source.GetEmitter(), creation.emitterIndex, creation.typeIndex))
        CreateByAction(source, particle, creation, cause, *target);
}

void CreateByAction(CDimension& source, int particle, const ACTION_EMITTER& creation, const ActionCause& cause,
                    CDimension& target)
{
    ActionBirth birth{.position = cause.position,
                      .sourceDirection = cause.motion,
                      .inherited = creation.factors,
                      .limited = creation.limited,
                      .replacesSource = cause.replaces};
    if (creation.direction == CreatedDirection::OfMotion)
        birth.direction = cause.motion;
    else if (creation.direction == CreatedDirection::OfReflection)
        birth.direction = cause.reflection;
    EmitFromParticle(target, source, particle, birth);
}

void RunDeathAction(CDimension& dimension, int particle)
{
    const RecordRef record = dimension.pool.Record(particle);
    const VECTOR3 position = record.stuck ? record.position : dimension.GetAbsolutePosition(particle);
    const VECTOR3 heading = GetHeading(dimension, particle);
    CreateByAction(dimension, particle, dimension.actions.Get().death, {position, heading, -heading});
}

void StickParticle(CDimension& dimension, int particle, const VECTOR3& scenePosition, const VECTOR3& heading)
{
    FastenParticle(dimension, particle, scenePosition);
    AimParticle(dimension, particle, heading);
}

void FastenParticle(CDimension& dimension, int particle, const VECTOR3& scenePosition)
{
    ParticlePool& pool = dimension.pool;
    const RecordRef record = pool.Record(particle);
    const DetailsRef details = pool.Details(particle);
    dimension.DetachParticle(particle);
    pool.storedViews.Release(record.storedView);
    if (!record.stuck) {
        const EMITTER_TRANSFORM& transform = dimension.GetTransform();
        ParticlePose pose = record.Pose();
        MoveIntoScene(pose, transform);
        record.SetPose(pose);
        if (PARTICLE_PREV_STATE* previous = pool.FindPreviousState(particle))
            MoveIntoScene(*previous, transform);
        details.baseSize *= transform.scale;
        details.secondSize *= transform.scale;
    }

    record.stuck = record.passive = true;
    record.position = scenePosition;
    record.velocity = details.weight = details.spin = details.orbitRate = 0;
    if (pool.pathProgress)
        pool.pathProgress[particle].startTime = PathProgress::kOffPath;
}

void DestroyByAction(CDimension& dimension, int particle)
{
    dimension.pool.Record(particle).passive = true;
    RemoveParticle(dimension, particle);
}

}  // namespace Zuverida
