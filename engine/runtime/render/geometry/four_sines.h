#pragma once

#include "engine/base/four_floats.h"
#include "engine/base/numbers.h"

namespace Zuverida {

/// `WrapAngleTwoPi` of four angles, to the same bits for anything within four million turns. It does not branch on a
/// single angle, which those of spinning particles would defeat.
inline FourFloats WrapFourAngles(FourFloats radians)
{
    constexpr float kFitsAnInt = 1e6f;
    if (AllOf((radians >= 0) & (radians < kFitsAnInt))) [[likely]] {
        const FourInts turns = __builtin_convertvector(radians * INV_TWO_PI, FourInts) & (radians > TWO_PI);
        return radians - __builtin_convertvector(turns, FourFloats) * TWO_PI;
    }

    const auto wrap = [](FourFloats angle) {
        // Adding this to a float leaves no room for a fraction.
        constexpr float kRounder = 3 << 22;
        const FourFloats turns = angle * INV_TWO_PI;
        const FourFloats nearest = turns + kRounder - kRounder;
        return angle - (nearest > turns ? nearest - 1 : nearest) * TWO_PI;
    };
    radians = radians < 0 ? wrap(radians) : radians;
    return radians > TWO_PI ? wrap(radians) : radians;
}

/// `FastSin` of four angles.
inline FourFloats FastSinOfFour(FourFloats radians)
{
    const auto abs = [](FourFloats value) { return value > -value ? value : -value; };
    const FourFloats x = WrapFourAngles(radians + PI_F) - PI_F;
    const FourFloats y = kSineLinear * x - kSineSquare * x * abs(x);
    return y + kSineCorrection * (y * abs(y) - y);
}

}  // namespace Zuverida
