#include "engine/curves/keys/rotation_blend.h"

#include "engine/base/random.h"

namespace Zuverida {
namespace {

/// Attitudes nearer than this, in the degrees of `QuaternionAngle`, give no axis to turn about.
constexpr float kSameAttitude = 0.02f;

float Dot(const QUATERNION& a, const QUATERNION& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// In radians. Rounding can take the product of two unit quaternions past 1.
double ArcBetween(const QUATERNION& a, const QUATERNION& b)
{
    return std::acos(std::min(static_cast<double>(std::abs(Dot(a, b))), 1.0));
}

/// An attitude that differs from that of `from`, the same one for the same seed.
QUATERNION PickOtherAttitude(const QUATERNION& from, const QUATERNION& to, std::uint32_t seed)
{
    constexpr int kMaxDraws = 16;  // a damaged quaternion may be near to everything
    const ScopedRandomSeed scope(seed);
    QUATERNION other;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        other = to;
        for (const Axis axis : {Axis::X, Axis::Y, Axis::Z})
            other = RotateAroundAxis(other, RandomFloat(-180, 180), axis);
        if (QuaternionAngle(from, other) != 0)
            break;
    }
    return other;
}

/// Whole turns between equal attitudes: each goes round an axis of its own.
KeyRotation3d SpinInPlace(const CKeyRotation& from, const CKeyRotation& to, double turns, double fraction)
{
    const int turnsDone = TruncateToInt(turns * fraction);
    const std::uint32_t seed = static_cast<std::uint32_t>(from.frame) + static_cast<std::uint32_t>(turnsDone);
    const QUATERNION other = PickOtherAttitude(from.orientation, to.orientation, seed);
    const auto t = static_cast<float>(turns * 180 / QuaternionAngle(from.orientation, other) * fraction);
    return {SlerpQuaternion(from.orientation, other, t), (from.GetTurnCount() + static_cast<double>(turnsDone)) * 360};
}

}  // namespace

float QuaternionAngle(const QUATERNION& a, const QUATERNION& b)
{
    return a == b ? 0 : static_cast<float>(ArcBetween(a, b) * RAD_TO_DEG);
}

QUATERNION SlerpQuaternion(const QUATERNION& a, const QUATERNION& b, float t)
{
    const double arc = ArcBetween(a, b);
    if (arc == 0)
        return a;
    const double sign = Dot(a, b) < 0 ? -1 : 1;
    const double weightA = std::sin((1 - t) * arc) / std::sin(arc);
    const double weightB = sign * std::sin(t * arc) / std::sin(arc);
    const auto mix = [&](float fromA, float fromB) { return static_cast<float>(fromA * weightA + fromB * weightB); };
    return {mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.w, b.w)};
}

KeyRotation3d BlendRotationKeys(const CKeyRotation& from, const CKeyRotation& to, double fraction)
{
    const double turnsBefore = from.GetTurnCount();
    const double turns = to.GetTurnCount() - turnsBefore;
    const float arc = QuaternionAngle(from.orientation, to.orientation);
    if (arc < kSameAttitude)
        return turns == 0 ? KeyRotation3d{from.orientation, turnsBefore * 360} : SpinInPlace(from, to, turns, fraction);

    // In multiples of the short way. Going backwards, the first turn is the long way round.
    const double way = turns >= 0 ? turns * 180 / arc + 1 : (turns + 1) * (180 / arc) - (180 - arc) / arc;
    const auto t = static_cast<float>(way * fraction);
    double turnsDone = turnsBefore;
    if (turns != 0) {
        turnsDone += t * arc / 180;
        if (turnsDone < 0)
            turnsDone -= 1;
    }
    return {SlerpQuaternion(from.orientation, to.orientation, t), turnsDone * 360};
}

}  // namespace Zuverida
