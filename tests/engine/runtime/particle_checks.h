#pragma once

#include "tests/support/running_effect.h"

#include <gmock/gmock.h>

namespace Zuverida {

MATCHER_P2(IsNear, expected, tolerance, "")
{
    *result_listener << "at " << arg.x << ", " << arg.y << ", " << arg.z;
    return arg.Distance(expected) <= tolerance;
}

inline auto IsAt(float x, float y, float z = 0, float tolerance = 0.25f)
{
    return IsNear(VECTOR3{x, y, z}, tolerance);
}

/// A type whose particles are all born at the start and outlive the test.
inline TypeBuilder AddBurst(CParticleSystemLib& emitter, float number = 1)
{
    TypeBuilder type(emitter);
    type.Get().oneEmission = true;
    return type.Life(8).Number(number);
}

}  // namespace Zuverida
