#pragma once

// The engine's geometry. Everything is 32-bit floats; angles are degrees unless a name says radians.
// Operations answer their result and leave their arguments alone, except for the members that say "in place".

#include "engine/base/numbers.h"

namespace Zuverida {

class Archive;

struct VECTOR2 {
    float x = 0, y = 0;

    constexpr VECTOR2 operator+(VECTOR2 v) const { return {x + v.x, y + v.y}; }
    constexpr VECTOR2 operator-(VECTOR2 v) const { return {x - v.x, y - v.y}; }
    constexpr VECTOR2 operator-() const { return {-x, -y}; }
    constexpr VECTOR2 operator*(float s) const { return {x * s, y * s}; }
    constexpr VECTOR2 operator/(float s) const { return {x / s, y / s}; }
    constexpr VECTOR2& operator+=(VECTOR2 v) { return *this = *this + v; }
    constexpr VECTOR2& operator-=(VECTOR2 v) { return *this = *this - v; }
    constexpr VECTOR2& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const VECTOR2&) const = default;

    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    /// The zero vector stays zero.
    VECTOR2 Normalized() const
    {
        const float length = Length();
        return length == 0 ? *this : *this * (1 / length);
    }
    /// In place.
    void Normalize() { *this = Normalized(); }
    /// In place: the unit vector from `a` to `b`.
    void SetDirection(VECTOR2 a, VECTOR2 b) { *this = (b - a).Normalized(); }

    void Serialize(Archive& archive);
};

struct VECTOR3 {
    float x = 0, y = 0, z = 0;

    constexpr VECTOR3 operator+(const VECTOR3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr VECTOR3 operator-(const VECTOR3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr VECTOR3 operator-() const { return {-x, -y, -z}; }
    constexpr VECTOR3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr VECTOR3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr VECTOR3& operator+=(const VECTOR3& v) { return *this = *this + v; }
    constexpr VECTOR3& operator-=(const VECTOR3& v) { return *this = *this - v; }
    constexpr VECTOR3& operator*=(float s) { return *this = *this * s; }
    constexpr VECTOR3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const VECTOR3&) const = default;
    /// 0 is x, 1 is y, 2 is z.
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }
    float Distance(const VECTOR3& point) const { return (point - *this).Length(); }
    VECTOR3 Abs() const { return {std::abs(x), std::abs(y), std::abs(z)}; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    /// The zero vector stays zero.
    VECTOR3 Normalized() const
    {
        const float length = Length();
        return length == 0 ? *this : *this * (1 / length);
    }

    // In place.
    void Normalize() { *this = Normalized(); }
    /// The unit vector from `a` to `b`.
    void SetDirection(const VECTOR3& a, const VECTOR3& b) { *this = (b - a).Normalized(); }
    /// The unit vector along a x b. When that is zero, `b` is nudged in a direction that takes one random draw.
    void SetDirectionRandomized(const VECTOR3& a, const VECTOR3& b);
    /// The same with a fixed nudge and no draw.
    void SetDirectionSafe(const VECTOR3& a, const VECTOR3& b);
    /// Some vector at right angles to `v`, not normalised.
    void SetPerpendicular(const VECTOR3& v);

    void Serialize(Archive& archive);
};

constexpr float Dot(VECTOR2 a, VECTOR2 b)
{
    return a.x * b.x + a.y * b.y;
}

constexpr float Dot(const VECTOR3& a, const VECTOR3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr VECTOR3 Cross(const VECTOR3& a, const VECTOR3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length2D(float x, float y)
{
    return VECTOR2{x, y}.Length();
}

inline float VectorLength(float x, float y, float z)
{
    return VECTOR3{x, y, z}.Length();
}

/// The direction of (x, y) in radians, in [0, 2 pi]. An x of 0 counts as 0.01.
double VectorAngle(float x, float y);

/// Whether the segments a1-a2 and b1-b2 meet. End points count; parallel segments never meet.
bool IntersectSegments2D(VECTOR2 a1, VECTOR2 a2, VECTOR2 b1, VECTOR2 b2);

struct FRECT {
    float left = 0, top = 0, right = 0, bottom = 0;

    constexpr bool operator==(const FRECT&) const = default;
};

struct QUATERNION {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr bool operator==(const QUATERNION&) const = default;
    void Serialize(Archive& archive);
};

/// Row-major, for row vectors (p * M): rows 0 to 2 are the images of the axes, row 3 is the translation.
struct MATRIX4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    constexpr bool operator==(const MATRIX4&) const = default;
    void Serialize(Archive& archive);
};

/// A rotation, row-major.
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    /// v * M.
    constexpr VECTOR3 TransformVector(const VECTOR3& v) const
    {
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }

    // In place, as `FromToRotationMatrix3`.
    void SetFromTo(const VECTOR3& from, const VECTOR3& to);
    void SetFromZAxis(const VECTOR3& v) { SetFromTo({0, 0, 1}, v); }
    void SetToZAxis(const VECTOR3& v) { SetFromTo(v, {0, 0, 1}); }

    constexpr bool operator==(const Matrix3&) const = default;
    void Serialize(Archive& archive);
};

enum class Axis { X, Y, Z };

/// A direction, and a turn about it in degrees.
struct DirectionAndSpin {
    VECTOR3 direction;
    float spin = 0;
};

// Two conventions meet here. `TransformByQuaternion` turns a vector by q. The matrix of q, applied to a row
// vector, turns it by the inverse of q. Effects rely on both.

/// The Hamilton product p * q.
QUATERNION QuaternionMultiply(const QUATERNION& p, const QUATERNION& q);
/// An all-zero quaternion gives the identity.
[[nodiscard]] QUATERNION QuaternionNormalize(const QUATERNION& q);
/// The conjugate, normalised.
[[nodiscard]] QUATERNION QuaternionInverse(const QUATERNION& q);
/// Built on the fast sine. The axis need not be a unit vector.
QUATERNION QuaternionFromAxisAngle(const VECTOR3& axis, float degrees);
/// The vector part of q * (v, 0) * conjugate(q); q is not normalised first.
[[nodiscard]] VECTOR3 TransformByQuaternion(const QUATERNION& q, const VECTOR3& v);
/// q * (a turn about the axis), normalised. Built on the exact sine.
[[nodiscard]] QUATERNION RotateAroundAxis(const QUATERNION& q, float degrees, Axis axis);
/// True for (0, 0, 0, -1) too.
constexpr bool HasRotation(const QUATERNION& q)
{
    return q.w < 0.9999999f;
}
/// The exact identity when q is within 1 % of it, else q.
[[nodiscard]] QUATERNION SnapQuaternionToIdentity(const QUATERNION& q);
/// The angles that the editor shows for q, each in [0, 360).
VECTOR3 QuaternionToEuler(const QUATERNION& q);
/// The rotation between the Y axis and a unit direction, then the spin about that direction.
QUATERNION RotationToDirection(const DirectionAndSpin& d);
/// The same between the unit vector `v` and the direction.
QUATERNION RotationBetweenVectors(const DirectionAndSpin& d, const VECTOR3& v);

Matrix3 MatrixFromQuaternion3(const QUATERNION& q);
MATRIX4 MatrixFromQuaternion(const QUATERNION& q);
/// Undoes `MatrixFromQuaternion`, up to the sign.
QUATERNION QuaternionFromMatrix(const MATRIX4& matrix);
MATRIX4 MatrixFromBasis(const VECTOR3& origin, const VECTOR3& zAxis, const VECTOR3& xAxis, const VECTOR3& yAxis);
/// a * b.
MATRIX4 MultiplyMatrix4(const MATRIX4& a, const MATRIX4& b);
inline MATRIX4 operator*(const MATRIX4& a, const MATRIX4& b)
{
    return MultiplyMatrix4(a, b);
}
/// The product of the upper-left 3 x 3 blocks; the rest is the identity's.
MATRIX4 MultiplyMatrix3(const MATRIX4& a, const MATRIX4& b);
/// The identity for a singular matrix.
[[nodiscard]] MATRIX4 InvertMatrix4(const MATRIX4& matrix);

/// v * (the upper-left 3 x 3 block), without the translation.
[[nodiscard]] constexpr VECTOR3 MultiplyVectorMatrix3(const MATRIX4& matrix, const VECTOR3& v)
{
    const auto& m = matrix.m;
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

/// Looks at the diagonal only. Takes either kind of matrix.
template <typename Matrix>
constexpr bool IsNonIdentityMatrix3(const Matrix& matrix)
{
    return matrix.m[0][0] != 1 || matrix.m[1][1] != 1 || matrix.m[2][2] != 1;
}

/// The rotation whose columns carry the unit vector `from` onto the unit vector `to` (M * from = to).
Matrix3 FromToRotationMatrix3(const VECTOR3& from, const VECTOR3& to);
/// The same for directions of any length. Equal or opposite ones are nudged apart.
MATRIX4 LookRotation(const VECTOR3& from, const VECTOR3& to);

/// The last answer of `UpdateMatrixCache`.
struct MatrixCache {
    QUATERNION rotation;
    MATRIX4 matrix;
};

inline const MATRIX4& UpdateMatrixCache(MatrixCache& cache, const QUATERNION& q)
{
    if (q != cache.rotation)
        cache = {q, MatrixFromQuaternion(q)};
    return cache.matrix;
}

}  // namespace Zuverida
