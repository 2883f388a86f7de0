#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace Zuverida {

inline constexpr float PI_F = 3.1415927f;
inline constexpr double PI_D = 3.141592653589793;
inline constexpr float HALF_PI = PI_F * 0.5f;
inline constexpr float TWO_PI = PI_F * 2;
inline constexpr float INV_TWO_PI = 1 / TWO_PI;
inline constexpr float DEG_TO_RAD = static_cast<float>(PI_D / 180);
inline constexpr double RAD_TO_DEG = 180 / PI_D;

/// Truncates toward zero like a cast, but is defined for every value: it saturates, and NaN gives 0.
template <std::floating_point Real>
constexpr int TruncateToInt(Real value)
{
    constexpr Real kLimit = 2147483648.0;
    if (value > -kLimit && value < kLimit) [[likely]]
        return static_cast<int>(value);
    return value > 0 ? std::numeric_limits<int>::max() : value < 0 ? std::numeric_limits<int>::min() : 0;
}

/// Halves go away from zero.
constexpr int RoundToInt(double value)
{
    return TruncateToInt(value > 0 ? value + 0.5 : value - 0.5);
}

/// As `std::clamp`, but NaN gives `low`: for values that come from a file.
template <std::floating_point Real>
constexpr Real ClampFinite(Real value, Real low, Real high)
{
    return value > high ? high : value >= low ? value : low;
}

/// Into [0, 2 pi].
inline float WrapAngleTwoPi(float radians)
{
    if (radians < 0)
        radians -= std::floor(radians * INV_TWO_PI) * TWO_PI;
    if (radians > TWO_PI)
        radians -= std::floor(radians * INV_TWO_PI) * TWO_PI;
    return radians;
}

/// Into [-pi, pi].
inline float WrapAnglePi(float radians)
{
    return WrapAngleTwoPi(radians + PI_F) - PI_F;
}

inline constexpr float kSineLinear = 1.2732395f, kSineSquare = 0.40528473f, kSineCorrection = 0.225f;

/// The sine of an angle in [-pi, pi] to within about 0.001. Effects are tuned to this curve, so it must stay.
inline float ParabolicSine(float radians)
{
    const float y = kSineLinear * radians - kSineSquare * radians * std::abs(radians);
    return y + kSineCorrection * (y * std::abs(y) - y);
}

inline float FastSin(float radians)
{
    return ParabolicSine(WrapAnglePi(radians));
}

inline float FastCos(float radians)
{
    return FastSin(radians + HALF_PI);
}

struct SinCos {
    float sine = 0;
    float cosine = 1;
};

/// The last answer of `GetCachedSinCos`. It starts with an angle that equals no other.
struct SinCosCache {
    float degrees = std::numeric_limits<float>::quiet_NaN();
    SinCos value;
};

/// The fast sine and cosine of the negated angle, which is how particles turn on a screen whose y points down.
inline SinCos GetCachedSinCos(SinCosCache& cache, float degrees)
{
    if (degrees != cache.degrees) {
        const float radians = -(degrees * DEG_TO_RAD);
        cache = {degrees, {FastSin(radians), FastCos(radians)}};
    }
    return cache.value;
}

}  // namespace Zuverida
