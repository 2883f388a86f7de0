#include "engine/runtime/geometry/orientation_plane.h"

#include "engine/base/random.h"

namespace Zuverida {

void ORIENTATION_PLANE::UpdateOrientationPlane(const VECTOR3& direction, float degrees)
{
    if (mode == StripOrientation::Camera) {
        VECTOR3 across;
        across.SetDirectionRandomized(viewDirection, direction);
        normal = Cross(direction, across);
    } else {
        normal.SetDirectionRandomized(direction, {0, 1, 0});
    }
    if (mode == StripOrientation::Horizontal)
        degrees += 90;
    if (degrees != 0) {
        // The axis is normalised once only: a second pass moves the last bits of the twist.
        const float half = degrees * DEG_TO_RAD * 0.5f;
        const VECTOR3 axis = direction.Normalized() * FastSin(half);
        normal = TransformByQuaternion(QuaternionNormalize({axis.x, axis.y, axis.z, FastCos(half)}), normal);
    }
}

void ORIENTATION_PLANE::SetupPlaneBasis(const VECTOR3& direction, float degrees)
{
    UpdateOrientationPlane(direction, degrees);
    toXy.SetFromZAxis(normal);
    fromXy.SetToZAxis(normal);
}

VECTOR3 ORIENTATION_PLANE::ProjectOntoPlane(const VECTOR3& point) const
{
    const float lengthSquared = normal.LengthSquared();
    return toXy.TransformVector(lengthSquared == 0 ? point : point + normal * (-Dot(normal, point) / lengthSquared));
}

void ORIENTATION_PLANE::BuildPerpendicularHalf(VECTOR2 a, VECTOR2 b)
{
    constexpr float kNudge = 0.001f;
    VECTOR2 perpendicular = VECTOR2{b.y - a.y, a.x - b.x}.Normalized();
    VECTOR2 mean = (side + perpendicular) * 0.5f;
    while (mean.LengthSquared() == 0) {
        const float dx = RandomDouble(0, 100) > 50 ? -kNudge : kNudge;
        const float dy = RandomDouble(0, 100) > 50 ? -dx : dx;
        perpendicular += {dx, dy};
        // Formed again from the cancelled mean, so that the nudged perpendicular sets the direction.
        mean = (mean + perpendicular) * 0.5f;
    }
    side = mean.Normalized();
}

void ORIENTATION_PLANE::RotateCorner2D(const VECTOR3& centre)
{
    const VECTOR3 half = fromXy.TransformVector({side.x * halfWidth, side.y * halfWidth, 0});
    endA = centre + half;
    endB = centre - half;
}

void ORIENTATION_PLANE::RotateCorner2DCopy(VECTOR2 centre)
{
    const VECTOR2 half = side * halfWidth;
    endA = {centre.x + half.x, centre.y + half.y, 0};
    endB = {centre.x - half.x, centre.y - half.y, 0};
}

}  // namespace Zuverida
