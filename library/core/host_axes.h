#pragma once

// Vectors and rotations between the host's records and axes and the engine's.

#include "engine/base/axes.h"
#include "library/include/doruv/common/types.h"

namespace Zuverida {

inline VECTOR3 FromHost(const DORUV_VECTOR3& v)
{
    return ConvertAxes({v.x, v.y, v.z});
}

inline DORUV_VECTOR3 ToHost(const VECTOR3& v)
{
    const VECTOR3 converted = ConvertAxesBack(v);
    return {converted.x, converted.y, converted.z};
}

inline QUATERNION FromHost(const DORUV_QUATERNION& q)
{
    const VECTOR3 v = ConvertAxes({q.x, q.y, q.z});
    return {v.x, v.y, v.z, q.w};
}

inline DORUV_QUATERNION ToHost(const QUATERNION& q)
{
    const VECTOR3 v = ConvertAxesBack({q.x, q.y, q.z});
    return {v.x, v.y, v.z, q.w};
}

}  // namespace Zuverida
