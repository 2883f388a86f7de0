#pragma once

#include "engine/base/four_floats.h"
#include "engine/base/numbers.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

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

/// The parabolic sine of angles from -pi to pi, with `abs` giving the magnitude of each lane.
template <class Floats, class Magnitude>
[[gnu::always_inline]] inline Floats ParabolicSineInLanes(Floats x, Magnitude abs)
{
    const Floats y = kSineLinear * x - kSineSquare * x * abs(x);
    return y + kSineCorrection * (y * abs(y) - y);
}

/// The same for any lanes, NaNs too.
template <class Floats>
[[gnu::always_inline]] inline Floats ParabolicSineInLanes(Floats x)
{
    return ParabolicSineInLanes(x, [](Floats value) { return value > -value ? value : -value; });
}

/// The same for angles that are numbers, in fewer steps: clearing the sign bit gives another magnitude than the
/// comparison above only for a zero, whose sign then changes no sum here.
template <class Floats>
[[gnu::always_inline]] inline Floats ParabolicSineOfNumbers(Floats x)
{
    using Ints = decltype(x < x);
    return ParabolicSineInLanes(x, [](Floats value) {
        return std::bit_cast<Floats>(std::bit_cast<Ints>(value) & std::numeric_limits<std::int32_t>::max());
    });
}

/// `FastSin` of each lane.
template <class Floats>
[[gnu::always_inline]] inline Floats FastSinInLanes(Floats radians)
{
    return ParabolicSineInLanes(WrapAnglesInLanes(radians + PI_F) - PI_F);
}

/// The angles of `FastSinCosInLanes`, each wrapped to the parabola's range.
template <class Floats>
struct WrappedTurns {
    Floats sine, cosine;
    bool common;  ///< all of them fit an int, so that they are numbers
};

/// The first half of `FastSinCosInLanes`, which tests the angles and the angles plus a quarter turn for the common
/// range at once. The halves can go in separate loops, whose chains of steps are half as long.
template <class Floats>
[[gnu::always_inline]] inline WrappedTurns<Floats> WrapTurnsInLanes(Floats radians)
{
    const Floats sine = radians + PI_F, cosine = radians + HALF_PI + PI_F;
    // Rounding keeps the order of what it rounds, so that `cosine` is never below `sine`: both fit where the one is not
    // below 0 and the other is below the end.
    if (AllOf((sine >= 0) & (cosine < kAnglesThatFitAnInt))) [[likely]]
        return {WrapAnglesThatFit(sine) - PI_F, WrapAnglesThatFit(cosine) - PI_F, true};
    return {WrapAnglesInLanes(sine) - PI_F, WrapAnglesInLanes(cosine) - PI_F, false};
}

/// The second half: the sines and the cosines.
template <class Floats>
[[gnu::always_inline]] inline std::array<Floats, 2> SinCosOfWrapped(const WrappedTurns<Floats>& turns)
{
    if (turns.common) [[likely]]
        return {ParabolicSineOfNumbers(turns.sine), ParabolicSineOfNumbers(turns.cosine)};
    return {ParabolicSineInLanes(turns.sine), ParabolicSineInLanes(turns.cosine)};
}

/// `FastSinInLanes` of the angles and of the angles plus a quarter turn.
template <class Floats>
[[gnu::always_inline]] inline std::array<Floats, 2> FastSinCosInLanes(Floats radians)
{
    return SinCosOfWrapped(WrapTurnsInLanes(radians));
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
