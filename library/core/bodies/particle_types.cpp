#include "library/core/bodies/particle_types.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/particle_moves.h"
#include "library/core/host_values.h"

namespace Zuverida {
namespace {

bool HasOwnAxis(ParticleOrientation kind)
{
    return kind == ParticleOrientation::FacingAxis || kind == ParticleOrientation::AroundAxis;
}

/// A kind that is tied to x, y or z becomes its kin for the axis on which the convention puts that one.
int ConvertOrientationKind(int kind, int convention)
{
    const int kindOfX = kind >= DORUV_AROUND_X ? DORUV_AROUND_X : DORUV_FACING_X;
    const int axis = kind - kindOfX;
    return axis <= static_cast<int>(Axis::Z) ? kindOfX + AxisConversionTable[convention].MapAxis(axis) : kind;
}

/// The rotation whose matrix carries z onto a unit vector.
QUATERNION RotationOfZOnto(const VECTOR3& axis)
{
    const QUATERNION halfWay{axis.y, -axis.x, 0, 1 + axis.z};
    return axis.z < 0 && Length2D(axis.x, axis.y) < 1e-6f ? QUATERNION{1, 0, 0, 0} : QuaternionNormalize(halfWay);
}

/// The engine's record and the host's have the same fields, but for the type of the first.
template <class To, class From>
To ConvertTail(const From& tail)
{
    return {static_cast<decltype(To::existing_particles)>(tail.existing_particles),
            tail.factor,
            tail.count,
            tail.distance,
            tail.step,
            tail.rand,
            tail.single_source,
            tail.direction,
            tail.animation_position,
            tail.over_life1,
            tail.over_life2,
            tail.size1,
            tail.size2,
            tail.emitter_end};
}

}  // namespace

const char* GetParticlesTypeName(const CDoruvEmitter& emitter, int type)
{
    const CParticleSystemLib* definition = emitter.GetParticleSystem();
    const CParticlesLib* found = definition ? definition->GetParticlesType(type) : nullptr;
    return found ? found->name.c_str() : kNoText;
}

DORUV_ORIENTATION GetOrientation(const CDimension& dimension)
{
    const CParticlesLib& type = dimension.GetType();
    return {ConvertOrientationKind(static_cast<int>(type.orientation), AxisOutputIndex),
            HasOwnAxis(type.orientation) ? ToHost(type.GetRotatedAxis().Normalized()) : DORUV_VECTOR3{}};
}

int SetOrientation(CDimension& dimension, const DORUV_ORIENTATION* orientation)
{
    CParticlesLib& type = dimension.GetType();
    if (!orientation || !ReadEnum(orientation->kind, ParticleOrientation::AroundAxis) ||
        type.orientation == ParticleOrientation::FacingEye)
        return kError;

    const auto kind = static_cast<ParticleOrientation>(ConvertOrientationKind(orientation->kind, AxisInputIndex));
    if (HasOwnAxis(kind)) {
        const VECTOR3 axis = ReadVector(&orientation->vector).value_or(VECTOR3{}).Normalized();
        if (axis == VECTOR3{})
            return kError;
        type.orientationRotation = RotationOfZOnto(axis);
    }
    type.orientation = kind;
    dimension.GetOwner().Refresh();
    return kSuccess;
}

::DORUV_TAIL GetTail(const CDimension& dimension)
{
    return ConvertTail<::DORUV_TAIL>(dimension.GetType().tail);
}

int SetTail(CDimension& dimension, const ::DORUV_TAIL* tail)
{
    if (!tail || !ReadEnum<ExistingParticles>(tail->existing_particles))
        return kError;
    for (const float value : {tail->factor, tail->distance, tail->step, tail->animation_position, tail->over_life1,
                              tail->over_life2, tail->size1, tail->size2}) {
        if (!std::isfinite(value))
            return kError;
    }
    dimension.GetType().tail = ConvertTail<DORUV_TAIL>(*tail);
    return kSuccess;
}

int GetNextParticle(LockedType& locked, DORUV_PARTICLE* particle)
{
    const std::optional<PARTICLE_VIEW> view = particle ? locked.particles.GetNextParticle() : std::nullopt;
    if (!view)
        return kError;
    return WriteResult(particle, {ToHost(view->position), view->size, view->heightFactor, view->angle, view->colour});
}

void MoveCurrentParticle(LockedType& locked, const DORUV_VECTOR3* offset)
{
    const int particle = locked.particles.GetCurrent();
    if (const std::optional way = ReadVector(offset); way && particle != kNoParticle)
        MoveParticle(locked, particle, *way);
}

void RotateCurrentParticle(LockedType& locked, const DORUV_QUATERNION* rotation)
{
    const int particle = locked.particles.GetCurrent();
    const std::optional turn = ReadRotation(rotation);
    if (!turn || particle == kNoParticle)
        return;
    if (locked.emitter.running.GetTopEmitter().Is3d())
        TurnParticle3d(locked, particle, *turn);
    else
        TurnParticle2d(locked, particle, static_cast<float>(ToPlaneAngle(*turn)));
}

}  // namespace Zuverida
