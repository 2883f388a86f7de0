#include "engine/runtime/geometry/quad_placer.h"

#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

constexpr VECTOR3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

VECTOR3 UnitCross(const VECTOR3& a, const VECTOR3& b)
{
    VECTOR3 result;
    result.SetDirectionRandomized(a, b);
    return result;
}

QuadPlacement InPlaneOf(const MATRIX4& matrix, const VECTOR3& origin)
{
    const auto& m = matrix.m;
    return {origin, {m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}};
}

QuadPlacement FacingEye(const VECTOR3& position, const VECTOR3& eye)
{
    const VECTOR3 direction = (position - eye).Normalized();
    const VECTOR3 right = VECTOR3{direction.z, 0, -direction.x}.Normalized();
    return {position, right, UnitCross(direction, right)};
}

}  // namespace

QuadPlacement BuildQuadAroundAxis(const VECTOR3& position, const VECTOR3& axis)
{
    const VECTOR3 direction = axis.Normalized();
    const VECTOR3 right = UnitCross(kY, direction);
    return {position, right, Cross(direction, right)};
}

QuadPlacement BuildQuadAlongAxis(const VECTOR3& position, const VECTOR3& axis)
{
    const VECTOR3 direction = axis.Normalized();
    return {position, UnitCross(kY, direction), direction};
}

QuadPlacement BuildQuadAlongAxisUp(const VECTOR3& position, const VECTOR3& axis, const VECTOR3& normal)
{
    const VECTOR3 direction = axis.Normalized();
    return {position, UnitCross(direction, normal), direction};
}

QuadPlacement BuildQuadFacingPoint(const VECTOR3& position, const VECTOR3& up, const VECTOR3& target)
{
    VECTOR3 right = UnitCross(target - position, up);
    // No nudge helps a particle that lies at the target.
    if (right == VECTOR3{}) {
        right.SetPerpendicular(up);
        right.Normalize();
    }
    return {position, right, up};
}

QuadPlacer::QuadPlacer(const CDimension& dimension)
    : dimension(dimension), frame(dimension.orientation), view(dimension.GetEmitter().GetTopEmitter().viewBasis)
{
}

bool QuadPlacer::IsUniform() const
{
    return !TurnsPlane() && (frame.plane <= QuadPlane::FacingView || frame.plane == QuadPlane::Screen);
}

QuadPlacement QuadPlacer::Place(int particle, const VECTOR3& position)
{
    return TurnsPlane() ? PlaceInTurnedPlane(particle, position) : PlaceInPlane(particle, position);
}

QuadPlacement QuadPlacer::PlaceInPlane(int particle, const VECTOR3& position) const
{
    const Vec3Ref motion = dimension.pool.Direction(particle);
    switch (frame.plane) {
    case QuadPlane::NormalX:
        return {position, kZ, kY};
    case QuadPlane::NormalY:
        return {position, kX, kZ};
    case QuadPlane::NormalZ:
        return {position, kX, kY};
    case QuadPlane::NormalAxis:
        return InPlaneOf(frame.matrix, position);
    case QuadPlane::FacingView:
        return {position, view.right, view.up};
    case QuadPlane::AroundX:
        return BuildQuadFacingPoint(position, kX, view.eye);
    case QuadPlane::AroundY:
        return BuildQuadFacingPoint(position, kY, view.eye);
    case QuadPlane::AroundZ:
        return BuildQuadFacingPoint(position, kZ, view.eye);
    case QuadPlane::AroundAxis:
        return BuildQuadFacingPoint(position, frame.spinAxis, view.eye);
    case QuadPlane::AcrossMotion:
        return BuildQuadAroundAxis(position, motion);
    case QuadPlane::MotionNormalX:
        return BuildQuadAlongAxisUp(position, motion, kX);
    case QuadPlane::MotionNormalY:
        return BuildQuadAlongAxisUp(position, motion, kY);
    case QuadPlane::MotionNormalZ:
        return BuildQuadAlongAxisUp(position, motion, kZ);
    case QuadPlane::MotionNormalAxis:
        return BuildQuadAlongAxisUp(position, motion, frame.spinAxis);
    case QuadPlane::MotionFacingEye:
        return BuildQuadAlongAxisUp(position, motion, (view.eye - position).Normalized());
    case QuadPlane::AlongMotion:
        return BuildQuadAlongAxis(position, motion);
    case QuadPlane::FacingEye:
        return FacingEye(position, view.eye);
    case QuadPlane::Screen:
        break;
    }
    return {position, kX, -kY};
}

QuadPlacement QuadPlacer::PlaceInTurnedPlane(int particle, const VECTOR3& position)
{
    // A stuck particle has left the emitter's plane: for one that starts at its birth position, or for its own.
    VECTOR3 pivot = dimension.GetTransform().ToScene({});
    if (dimension.pool.Record(particle).stuck)
        pivot = dimension.pool.birthPositions ? VECTOR3{} : position;
    const MATRIX4& matrix = UpdateMatrixCache(rotation, GetPlaneRotation(particle));
    const VECTOR3 origin = MultiplyVectorMatrix3(matrix, position - pivot) + pivot + GetPlaneOffset(particle);
    if (frame.rotation == QuadRotation::AcrossMotion)
        return BuildQuadAroundAxis(origin, dimension.pool.Direction(particle));
    return InPlaneOf(matrix, origin);
}

QUATERNION QuadPlacer::GetPlaneRotation(int particle) const
{
    return frame.GetPlaneRotation(dimension.pool.orientations ? dimension.pool.orientations[particle] : QUATERNION{});
}

/// A particle that is carried lies in the plane of its carrier.
VECTOR3 QuadPlacer::GetPlaneOffset(int particle) const
{
    const CDimension* owner = &dimension;
    while (owner->GetParentType() && owner->GetParentType()->pool.IsLiving(owner->pool.Record(particle).parent)) {
        particle = owner->pool.Record(particle).parent;
        owner = owner->GetParentType();
    }
    return owner->pool.birthPositions ? owner->pool.birthPositions[particle] : VECTOR3{};
}

}  // namespace Zuverida
