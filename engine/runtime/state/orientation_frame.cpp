#include "engine/runtime/state/orientation_frame.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

using enum ParticleOrientation;

constexpr VECTOR3 kUp{0, 1, 0};

/// An orientation mode with the axis that it faces along or turns about.
struct Facing {
    ParticleOrientation mode;
    VECTOR3 axis;
};

/// Whether the type's plane turns with the emitter, which then carries the view direction along too.
bool TurnsWithEmitter(const CParticlesLib& type, const EmitterTurn& turn)
{
    return type.orientationOnQuaternion && type.AllowsTrail() && HasRotation(turn.orientation);
}

Facing GetFacing(const CParticlesLib& type, const EmitterTurn& turn, const VECTOR3& toViewer)
{
    Facing facing{type.orientation, {}};
    const bool around = facing.mode >= AroundX && facing.mode <= AroundAxis;
    if (facing.mode == FacingAxis || facing.mode == AroundAxis)
        facing.axis = type.GetRotatedAxis();
    else if (around || facing.mode < FacingAxis)
        facing.axis[static_cast<int>(facing.mode) - static_cast<int>(around ? AroundX : FacingX)] = 1;
    else
        facing.axis = toViewer;

    // A particle that turns to the eye keeps doing so; every other kind faces along, or turns about, the turned axis.
    if (TurnsWithEmitter(type, turn) && facing.mode != FacingEye)
        return {around ? AroundAxis : FacingAxis, turn.Apply3d(facing.axis)};
    return facing;
}

void SetBasis(OrientationFrame& frame, const VECTOR3& origin, const VECTOR3& x, const VECTOR3& y, const VECTOR3& z)
{
    frame.normal = z;
    frame.matrix = MatrixFromBasis(origin, z, x, y);
    frame.quaternion = QuaternionFromMatrix(frame.matrix);
}

void FaceAlong(OrientationFrame& frame, const VECTOR3& origin, const VECTOR3& normal)
{
    VECTOR3 x;
    x.SetDirectionRandomized(kUp, normal);
    SetBasis(frame, origin, x, Cross(normal, x), normal);
}

void StandAlong(OrientationFrame& frame, const VECTOR3& origin, const VECTOR3& axis)
{
    VECTOR3 x;
    x.SetDirectionRandomized(axis, frame.toViewer);
    SetBasis(frame, origin, x, axis, Cross(x, axis).Normalized());
}

/// Each particle has a plane of its own.
void OrientInSpace(OrientationFrame& frame, const Facing& facing, const VECTOR3& origin, bool alongMotion)
{
    if (!alongMotion) {
        if (facing.mode == FacingAxis)
            FaceAlong(frame, origin, facing.axis);
    } else if (facing.mode <= FacingAxis) {
        frame.plane =
            static_cast<QuadPlane>(static_cast<int>(QuadPlane::MotionNormalX) + static_cast<int>(facing.mode));
    } else {
        frame.plane = facing.mode <= AroundAxis ? QuadPlane::MotionFacingEye : QuadPlane::AlongMotion;
    }
}

/// All particles lie in the one plane of their emitter, which is turned as a whole.
void OrientFlat(OrientationFrame& frame, const Facing& facing, const VECTOR3& origin)
{
    constexpr float kSine = 0.7071073f, kCosine = 0.7071074f;  // of 45 degrees
    frame.rotation = facing.mode <= FacingAxis ? QuadRotation::Fixed : QuadRotation::Viewer;
    frame.normal = facing.axis;
    switch (facing.mode) {
    case FacingX:
        frame.quaternion = {0, kSine, 0, kCosine};
        break;
    case FacingY:
        frame.quaternion = {-kSine, 0, 0, kCosine};
        break;
    case FacingZ:
        frame.rotation = QuadRotation::Birth;
        break;
    case FacingAxis:
    case FacingCamera:
        FaceAlong(frame, origin, facing.axis);
        break;
    case FacingEye:
        frame.rotation = QuadRotation::AcrossMotion;
        break;
    default:
        StandAlong(frame, origin, facing.axis);
    }
}

}  // namespace

void PrepareOrientationFrames(CDoruvEmitter& part)
{
    if (part.IsGroup())
        return;
    const VIEW_BASIS& view = part.GetTopEmitter().viewBasis;
    const VECTOR3& origin = part.placement.position;
    const VECTOR3 toViewer = (view.mode == ViewMode::Free ? view.eye : view.eye - origin).Normalized();

    for (const auto& dimension : part.GetDimensionSystem()->Types()) {
        OrientationFrame& frame = dimension->orientation;
        frame = {};
        if (!dimension->traits.scene3d)
            continue;

        const CParticlesLib& type = dimension->GetType();
        const EmitterTurn& turn = part.GetTurn();
        const Facing facing = GetFacing(type, turn, toViewer);
        frame.plane = static_cast<QuadPlane>(facing.mode);
        frame.spinAxis = facing.axis;
        frame.toViewer = TurnsWithEmitter(type, turn) ? turn.Apply3d(toViewer) : toViewer;
        if (part.GetDefinition()->Is3d(false))
            OrientInSpace(frame, facing, origin, type.runState.keepAligned);
        else
            OrientFlat(frame, facing, origin);
    }
}

}  // namespace Zuverida
