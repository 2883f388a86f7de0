#pragma once

#include "engine/base/four_floats.h"
#include "engine/base/numbers.h"

namespace Zuverida {

/// `WrapAngleTwoPi` of each lane of `FourFloats` or `EightFloats`, to the same bits for anything within four million
/// turns. It does not branch on a single angle, which those of spinning particles would defeat.
template <class Floats>
[[gnu::always_inline]] inline Floats WrapAnglesInLanes(Floats radians)
{
    using Ints = decltype(radians < radians);
    constexpr float kFitsAnInt = 1e6f;
    if (AllOf((radians >= 0) & (radians < kFitsAnInt))) [[likely]] {
        const Ints turns = __builtin_convertvector(radians * INV_TWO_PI, Ints) & (radians > TWO_PI);
        return radians - __builtin_convertvector(turns, Floats) * TWO_PI;
    }

    const auto wrap = [](Floats angle) {
        // Adding this to a float leaves no room for a fraction.
        constexpr float kRounder = 3 << 22;
        const Floats turns = angle * INV_TWO_PI;
        const Floats nearest = turns + kRounder - kRounder;
        return angle - (nearest > turns ? nearest - 1 : nearest) * TWO_PI;
    };
    radians = radians < 0 ? wrap(radians) : radians;
    return radians > TWO_PI ? wrap(radians) : radians;
}

/// `FastSin` of each lane.
template <class Floats>
[[gnu::always_inline]] inline Floats FastSinInLanes(Floats radians)
{
    const auto abs = [](Floats value) { return value > -value ? value : -value; };
    const Floats x = WrapAnglesInLanes(radians + PI_F) - PI_F;
    const Floats y = kSineLinear * x - kSineSquare * x * abs(x);
    return y + kSineCorrection * (y * abs(y) - y);
}

inline FourFloats WrapFourAngles(FourFloats radians)
{
    return WrapAnglesInLanes(radians);
}

inline FourFloats FastSinOfFour(FourFloats radians)
{
    return FastSinInLanes(radians);
}

}  // namespace Zuverida
