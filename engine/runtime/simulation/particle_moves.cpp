#include "engine/runtime/simulation/particle_moves.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/each_type.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/strips/trails.h"

namespace Zuverida {
namespace {

template <class Operation>
void ForEachLooseParticle(CDimension& dimension, Operation&& operation)
{
    for (int index = 0; index < dimension.pool.highWater; ++index) {
        const RecordRef particle = dimension.pool.Record(index);
        if (particle.IsAlive() && !particle.stuck)
            operation(index);
    }
}

/// Changes a particle and its previous state alike, so that the change does not show as motion.
template <class Change>
[[gnu::always_inline]] inline void ChangePose(ParticlePool& pool, int index, Change&& change)
{
    // Most particles have no view to release, and are spared the call.
    if (StoredViewLink& link = pool.Record(index).storedView; link.slot != StoredViewLink::kNone)
        pool.storedViews.Release(link);
    ParticlePose pose = pool.Record(index).Pose();
    change(pose);
    pool.Record(index).SetPose(pose);
    if (PARTICLE_PREV_STATE* previous = pool.FindPreviousState(index))
        change(*previous);
}

void Turn2d(ParticlePool& pool, int index, const EmitterTurn& turn)
{
    pool.Record(index).emitterAngle += turn.angle;
    ChangePose(pool, index, [&turn](ParticlePose& pose) {
        pose.position = turn.Apply2d(pose.position);
        pose.angle += turn.angle;
    });
}

void Turn3d(CDimension& dimension, int index, const EmitterTurn& turn)
{
    ParticlePool& pool = dimension.pool;
    if (pool.orientations)
        pool.orientations[index] = QuaternionMultiply(pool.orientations[index], turn.orientation);

    const VECTOR3 position = pool.Record(index).position;
    const VECTOR3 shift =
        dimension.traits.spatial ? MultiplyVectorMatrix3(turn.matrix, position) - position : VECTOR3{};
    ChangePose(pool, index, [&shift](ParticlePose& pose) { pose.position += shift; });
}

}  // namespace

ScopedAttachment::ScopedAttachment(CDoruvEmitter& emitter, bool position, std::optional<bool> direction)
{
    for (CDoruvEmitter* part : emitter.Parts()) {
        saved.push_back({part, part->ParticlesAttached(), part->DirectionAttached()});
        part->ParticlesAttached() = position;
        part->DirectionAttached() = direction.value_or(part->DirectionAttached());
    }
}

ScopedAttachment::~ScopedAttachment()
{
    for (const auto& [part, position, direction] : saved) {
        part->ParticlesAttached() = position;
        part->DirectionAttached() = direction;
    }
}

void MoveParticle(CDimension& dimension, int particle, const VECTOR3& offset)
{
    // A particle with a trail goes along with its emitter, and it is the trail that stays behind.
    if (dimension.pool.paths && !dimension.GetType().GetOwner().forcedOnly3d)
        DragTrail(dimension, particle, -offset);
    else
        ChangePose(dimension.pool, particle, [&offset](ParticlePose& pose) { pose.position += offset; });
}

void TurnParticle2d(CDimension& dimension, int particle, float degrees)
{
    Turn2d(dimension.pool, particle, EmitterTurn::Of({.angle = degrees}));
}

void TurnParticle3d(CDimension& dimension, int particle, const QUATERNION& rotation)
{
    Turn3d(dimension, particle, EmitterTurn::Of({.orientation = rotation}));
}

void MoveParticles(CDimension& dimension, const VECTOR3& offset)
{
    ParticlePool& pool = dimension.pool;
    const VECTOR3 sceneOffset = offset * dimension.GetEmitter().GetScale();
    ForEachLooseParticle(dimension, [&](int index) {
        if (dimension.traits.flat) {
            // The particle cannot leave its plane, so the plane moves; a particle with a parent has its parent's.
            pool.birthPositions.Create(pool.GetCapacity());
            if (pool.Record(index).parent == kNoParticle)
                pool.birthPositions[index] += sceneOffset;
        } else if (pool.Record(index).parent == kNoParticle) {
            MoveParticle(dimension, index, offset);
        }
    });
}

void MoveParticles(CDoruvEmitter& emitter, const VECTOR3& offset)
{
    ForEachType(emitter, [&offset](CDimension& dimension) { MoveParticles(dimension, offset); });
}

void TurnParticles2d(CDoruvEmitter& emitter, float degrees)
{
    if (degrees == 0)
        return;
    const EmitterTurn turn = EmitterTurn::Of({.angle = degrees});
    ForEachType(emitter, [&turn](CDimension& dimension) {
        ForEachLooseParticle(dimension, [&](int index) { Turn2d(dimension.pool, index, turn); });
    });
}

void TurnParticles3d(CDoruvEmitter& emitter, const QUATERNION& rotation)
{
    if (!HasRotation(rotation))
        return;
    const EmitterTurn turn = EmitterTurn::Of({.orientation = rotation});
    ForEachType(emitter, [&turn](CDimension& dimension) {
        ForEachLooseParticle(dimension, [&](int index) { Turn3d(dimension, index, turn); });
    });
}

}  // namespace Zuverida
