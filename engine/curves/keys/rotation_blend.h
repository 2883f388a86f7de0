#pragma once

#include "engine/curves/keys/key_array_kinds.h"

namespace Zuverida {

/// Half the angle of the rotation between two attitudes, in degrees: 0 to 90.
float QuaternionAngle(const QUATERNION& a, const QUATERNION& b);

/// The shorter way from `a` to `b`. A `t` outside 0 to 1 goes on round the same axis.
QUATERNION SlerpQuaternion(const QUATERNION& a, const QUATERNION& b, float t);

/// The rotation at `fraction` of the way between two keys. It leaves the random generator as it was.
KeyRotation3d BlendRotationKeys(const CKeyRotation& from, const CKeyRotation& to, double fraction);

}  // namespace Zuverida
