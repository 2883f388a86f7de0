#pragma once

#include "engine/base/four_floats.h"
#include "engine/base/numbers.h"

#include <array>

namespace Zuverida {

/// Within this, the turns of an angle fit an int.
inline constexpr float kAnglesThatFitAnInt = 1e6f;

template <class Floats>
[[gnu::always_inline]] inline auto FitsAnInt(Floats radians)
{
    return (radians >= 0) & (radians < kAnglesThatFitAnInt);
}

/// `WrapAngleTwoPi` of angles that all fit an int.
template <class Floats>
[[gnu::always_inline]] inline Floats WrapAnglesThatFit(Floats radians)
{
    using Ints = decltype(radians < radians);
    const Ints turns = __builtin_convertvector(radians * INV_TWO_PI, Ints) & (radians > TWO_PI);
    return radians - __builtin_convertvector(turns, Floats) * TWO_PI;
}

/// `WrapAngleTwoPi` of each lane of `FourFloats` or `EightFloats`, to the same bits for anything within four million
/// turns. It does not branch on a single angle, which those of spinning particles would defeat. Angles that fit an int
/// get the same bits from either way.
template <class Floats>
[[gnu::always_inline]] inline Floats WrapAnglesInLanes(Floats radians)
{
    if (AllOf(FitsAnInt(radians))) [[likely]]
        return WrapAnglesThatFit(radians);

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

/// The parabolic sine of angles from -pi to pi.
template <class Floats>
[[gnu::always_inline]] inline Floats ParabolicSineInLanes(Floats x)
{
    const auto abs = [](Floats value) { return value > -value ? value : -value; };
    const Floats y = kSineLinear * x - kSineSquare * x * abs(x);
    return y + kSineCorrection * (y * abs(y) - y);
}

/// `FastSin` of each lane.
template <class Floats>
[[gnu::always_inline]] inline Floats FastSinInLanes(Floats radians)
{
    return ParabolicSineInLanes(WrapAnglesInLanes(radians + PI_F) - PI_F);
}

/// `FastSinInLanes` of the angles and of the angles plus a quarter turn, which tests both for the common range at once.
template <class Floats>
[[gnu::always_inline]] inline std::array<Floats, 2> FastSinCosInLanes(Floats radians)
{
    const Floats sine = radians + PI_F, cosine = radians + HALF_PI + PI_F;
    if (AllOf(FitsAnInt(sine) & FitsAnInt(cosine))) [[likely]]
        return {ParabolicSineInLanes(WrapAnglesThatFit(sine) - PI_F),
                ParabolicSineInLanes(WrapAnglesThatFit(cosine) - PI_F)};
    return {ParabolicSineInLanes(WrapAnglesInLanes(sine) - PI_F),
            ParabolicSineInLanes(WrapAnglesInLanes(cosine) - PI_F)};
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
