#pragma once

// The small values that keys, key arrays and tracks share.

#include "engine/base/math.h"

namespace Zuverida {

/// The quantity that a key or a key array animates. Stored.
enum class KeyKind {
    None = -1,
    Anchor = 0,
    Position = 1,
    Scale = 2,
    Rotation = 3,
    Opacity = 4,
    WindStrength = 6,
    WindDirection = 7,
    MaskShape = 8,
    MaskFeather = 9,
    MaskOpacity = 10,
    MaskExpansion = 11,
};

/// Up to three components of a keyed quantity.
struct KeyVector {
    double x = 0, y = 0, z = 0;

    static constexpr KeyVector From(const VECTOR3& v) { return {v.x, v.y, v.z}; }
    constexpr VECTOR3 ToVector3() const
    {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    constexpr KeyVector operator+(const KeyVector& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr KeyVector operator-(const KeyVector& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr KeyVector operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr KeyVector operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr KeyVector& operator+=(const KeyVector& v) { return *this = *this + v; }
    constexpr KeyVector& operator*=(double s) { return *this = *this * s; }
    constexpr bool operator==(const KeyVector&) const = default;

    void Serialize(Archive& archive);
};

/// The handle scale of a new track, and the default of the editor's option.
inline constexpr float kDefaultHandleScale = 3.0f;

/// What keys must know of the track that they move.
struct KeySpace {
    bool is3d = false;
    /// A Bezier control point lies at its key plus the handle times this.
    float handleScale = kDefaultHandleScale;
};

/// Toward zero: -370 degrees are -1 turn and -10 degrees.
constexpr int GetTurnCount(double degrees)
{
    return TruncateToInt(degrees / 360);
}

constexpr double GetAngleInTurn(double degrees)
{
    return degrees - GetTurnCount(degrees) * 360.0;
}

/// A time within this many frames of a whole frame counts as that frame.
inline constexpr double kFrameTolerance = 1e-6;

double FrameToTime(int frame, int framesPerSecond);
/// The frame that is showing at `seconds`.
int TimeToFrame(double seconds, int framesPerSecond);
/// The frame at the same time under another frame rate.
int ConvertFrame(int frame, int oldRate, int newRate);
/// Saturates where the sum would overflow.
int OffsetFrame(int frame, double frames);

}  // namespace Zuverida
