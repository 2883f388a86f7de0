#pragma once

#include <cmath>
#include <limits>

namespace Zuverida {

/// An angle in degrees as a float. One beyond a float's range is first brought within a turn, where it points the same
/// way; one that is no number turns nothing. Either would otherwise leave what it turns with no direction at all.
inline float DegreesAsFloat(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    if (std::abs(degrees) > std::numeric_limits<float>::max())
        degrees = std::fmod(degrees, 360.0);
    return static_cast<float>(degrees);
}

}  // namespace Zuverida
