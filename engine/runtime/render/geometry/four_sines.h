#pragma once

#include "engine/base/numbers.h"

namespace Zuverida {

/// Arithmetic, comparisons and `?:` act on each of the four, in one instruction where the processor can.
using FourFloats = float __attribute__((vector_size(4 * sizeof(float))));

/// `FastSin` of four angles, to the same bits for anything within four million turns. It has no branches, which the
/// angles of spinning particles would defeat.
inline FourFloats FastSinOfFour(FourFloats radians)
{
    const auto abs = [](FourFloats value) { return value > -value ? value : -value; };
    const auto wrap = [](FourFloats angle) {
        // Adding this to a float leaves no room for a fraction.
        constexpr float kRounder = 3 << 22;
        const FourFloats turns = angle * INV_TWO_PI;
        const FourFloats nearest = turns + kRounder - kRounder;
        return angle - (nearest > turns ? nearest - 1 : nearest) * TWO_PI;
    };

    FourFloats x = radians + PI_F;
    x = x < 0 ? wrap(x) : x;
    x = (x > TWO_PI ? wrap(x) : x) - PI_F;
    const FourFloats y = kSineLinear * x - kSineSquare * x * abs(x);
    return y + kSineCorrection * (y * abs(y) - y);
}

}  // namespace Zuverida
