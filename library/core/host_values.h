#pragma once

// What hosts pass in, checked: each function answers nothing for a null pointer and for a number that is not finite.

#include "library/core/host_axes.h"

#include <optional>

namespace Zuverida {

inline std::optional<VECTOR3> ReadVector(const DORUV_VECTOR3* vector)
{
    if (!vector || !FromHost(*vector).IsFinite())
        return std::nullopt;
    return FromHost(*vector);
}

/// Normalised.
inline std::optional<QUATERNION> ReadRotation(const DORUV_QUATERNION* q)
{
    if (!q || !std::isfinite(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w))
        return std::nullopt;
    return QuaternionNormalize(FromHost(*q));
}

/// The largest factor on an emitter's sizes and distances that a host may set. It leaves the vertices of any effect far
/// inside the range of a float, which a scale near that range would carry them out of.
inline constexpr float kLargestScale = 1e6f;

/// Nothing for a number outside 0 to `last`.
template <class Enum>
constexpr std::optional<Enum> ReadEnum(int number, Enum last = Enum::Last)
{
    if (number < 0 || number > static_cast<int>(last))
        return std::nullopt;
    return static_cast<Enum>(number);
}

// Hosts give and get the angles of 2D effects as rotations about z.

/// Degrees, from -360 to 360.
inline double ToPlaneAngle(const QUATERNION& rotation)
{
    return 2 * std::atan2(static_cast<double>(rotation.z), rotation.w) * RAD_TO_DEG;
}

inline QUATERNION FromPlaneAngle(double degrees)
{
    const double half = degrees / RAD_TO_DEG / 2;
    return {0, 0, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))};
}

}  // namespace Zuverida
