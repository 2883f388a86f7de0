#pragma once

#include "engine/model/emitter/type_settings.h"

namespace Zuverida {

/// The plane that a strip lies in at one of its points, and the cross segment that it has there.
struct ORIENTATION_PLANE {
    StripOrientation mode = StripOrientation::Camera;
    VECTOR3 viewDirection;  ///< what the camera mode turns the plane towards
    float halfWidth = 0;
    VECTOR2 side;  ///< unit direction of the cross segment within the plane

    VECTOR3 normal;
    Matrix3 toXy;    ///< carries the plane onto the XY plane
    Matrix3 fromXy;  ///< and back
    VECTOR3 endA, endB;

    /// Sets the normal for a strip that runs along `direction` and is twisted about it by `degrees`.
    void UpdateOrientationPlane(const VECTOR3& direction, float degrees);
    /// The same, and the two rotations.
    void SetupPlaneBasis(const VECTOR3& direction, float degrees);
    /// The point within the plane, with z about 0.
    VECTOR3 ProjectOntoPlane(const VECTOR3& point) const;
    /// Turns `side` half-way towards the perpendicular of the segment from a to b. It draws random numbers when the two
    /// cancel out.
    void BuildPerpendicularHalf(VECTOR2 a, VECTOR2 b);
    /// These set the two ends around a centre: in the plane, or in the XY plane.
    void RotateCorner2D(const VECTOR3& centre);
    void RotateCorner2DCopy(VECTOR2 centre);
};

}  // namespace Zuverida
