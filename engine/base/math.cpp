#include "engine/base/math.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Zuverida {
namespace {

/// How far a direction is moved when it is parallel to another and their cross product is needed.
constexpr float kNudge = 0.01f;

VECTOR3 UnitAxis(int axis)
{
    VECTOR3 unit;
    unit[axis] = 1;
    return unit;
}

/// Among equals, Y wins over X, and Z over both.
int SmallestComponent(const VECTOR3& v)
{
    const VECTOR3 size = v.Abs();
    if (size.x < size.y)
        return size.x < size.z ? 0 : 2;
    return size.y < size.z ? 1 : 2;
}

QUATERNION MakeQuaternion(const VECTOR3& vector, float scalar)
{
    return {vector.x, vector.y, vector.z, scalar};
}

MATRIX4 Widen(const Matrix3& rotation)
{
    MATRIX4 matrix;
    for (int row = 0; row < 3; ++row)
        std::ranges::copy(rotation.m[row], matrix.m[row]);
    return matrix;
}

template <int Size>
MATRIX4 MultiplyBlocks(const MATRIX4& a, const MATRIX4& b)
{
    MATRIX4 product;
    for (int row = 0; row < Size; ++row) {
        for (int column = 0; column < Size; ++column) {
            float sum = a.m[row][0] * b.m[0][column];
            for (int k = 1; k < Size; ++k)
                sum += a.m[row][k] * b.m[k][column];
            product.m[row][column] = sum;
        }
    }
    return product;
}

/// The rotation between two unit vectors that are not opposite, from their cross product `v` and dot product `e`.
Matrix3 RotationFromProducts(const VECTOR3& v, float e)
{
    const float h = 1 / (1 + e);
    const float xy = h * v.x * v.y, xz = h * v.x * v.z, yz = h * v.y * v.z;
    return {{{h * v.x * v.x + e, xy - v.z, xz + v.y},
             {xy + v.z, h * v.y * v.y + e, yz - v.x},
             {xz - v.y, yz + v.x, h * v.z * v.z + e}}};
}

/// The same rotation as two reflections, which stays exact for vectors that are nearly parallel or opposite.
Matrix3 RotationFromReflections(const VECTOR3& from, const VECTOR3& to)
{
    const VECTOR3 pivot = UnitAxis(SmallestComponent(from));
    const VECTOR3 u = pivot - from, w = pivot - to;
    const float c1 = 2 / Dot(u, u), c2 = 2 / Dot(w, w), c3 = c1 * c2 * Dot(u, w);
    Matrix3 rotation;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rotation.m[i][j] += -c1 * u[i] * u[j] - c2 * w[i] * w[j] + c3 * w[i] * u[j];
    return rotation;
}

QUATERNION ShortestArc(const VECTOR3& direction, const VECTOR3& v)
{
    const float s = std::sqrt((Dot(v, direction) + 1) * 0.5f);
    return QuaternionNormalize(MakeQuaternion(Cross(direction, v) / (2 * s), s));
}

QUATERNION ThenSpin(const QUATERNION& q, const DirectionAndSpin& d)
{
    const float half = d.spin * DEG_TO_RAD * 0.5f;
    return QuaternionMultiply(q, QuaternionNormalize(MakeQuaternion(d.direction * FastSin(half), FastCos(half))));
}

float WrapEulerAngle(double degrees)
{
    degrees -= 360 * std::floor(degrees / 360);
    return degrees <= 359.99 ? static_cast<float>(degrees) : 0;
}

}  // namespace

void VECTOR2::Serialize(Archive& archive)
{
    archive.Transfer(x, y);
}

void VECTOR3::Serialize(Archive& archive)
{
    archive.Transfer(x, y, z);
}

void QUATERNION::Serialize(Archive& archive)
{
    archive.Transfer(x, y, z, w);
}

void MATRIX4::Serialize(Archive& archive)
{
    archive.Transfer(m);
}

void Matrix3::Serialize(Archive& archive)
{
    archive.Transfer(m);
}

void VECTOR3::SetDirectionRandomized(const VECTOR3& a, const VECTOR3& b)
{
    // A nudge can land on `a`'s own line, so another is drawn then. A zero `a` has no direction to give, and costs
    // one draw like any other parallel pair.
    constexpr int kMostNudges = 8;
    VECTOR3 normal = Cross(a, b);
    for (int nudges = 0; normal.Length() == 0 && nudges < kMostNudges; ++nudges) {
        const int signs = RandomInt(0, 7);
        const auto nudge = [signs](int bit) { return signs & bit ? -kNudge : kNudge; };
        normal = Cross(a, b + VECTOR3{nudge(1), nudge(2), nudge(4)});
        if (a.LengthSquared() == 0)
            break;
    }
    *this = normal.Normalized();
}

void VECTOR3::SetDirectionSafe(const VECTOR3& a, const VECTOR3& b)
{
    VECTOR3 normal = Cross(a, b);
    if (normal.Length() == 0)
        normal = Cross(a, b - VECTOR3{kNudge, kNudge, kNudge});
    *this = normal.Normalized();
}

void VECTOR3::SetPerpendicular(const VECTOR3& v)
{
    const int axis = SmallestComponent(v);
    *this = Cross(UnitAxis(axis) - v * std::abs(v[axis]), v);
}

double VectorAngle(float x, float y)
{
    const double acute = std::atan(std::abs(y) / (x == 0 ? 0.01f : std::abs(x)));
    if (x >= 0)
        return y >= 0 ? acute : 2 * PI_D - acute;
    return y >= 0 ? PI_D - acute : PI_D + acute;
}

bool IntersectSegments2D(VECTOR2 a1, VECTOR2 a2, VECTOR2 b1, VECTOR2 b2)
{
    const auto determinant = [](VECTOR2 p, VECTOR2 q) { return p.y * q.x - q.y * p.x; };
    const VECTOR2 a = a2 - a1, b = b1 - b2, between = b1 - a1;
    const float d = determinant(a, b);
    if (d == 0)
        return false;
    const float t = determinant(a, between) / d, s = determinant(between, b) / d;
    return t >= 0 && t <= 1 && s >= 0 && s <= 1;
}

QUATERNION QuaternionMultiply(const QUATERNION& p, const QUATERNION& q)
{
    // Eight products in place of sixteen. The rounding of this form is part of how effects replay.
    const float a = (p.w + p.x) * (q.w + q.x), b = (p.z - p.y) * (q.y - q.z);
    const float c = (p.w - p.x) * (q.y + q.z), d = (p.y + p.z) * (q.w - q.x);
    const float e = (p.x + p.z) * (q.x + q.y), f = (p.x - p.z) * (q.x - q.y);
    const float g = (p.w + p.y) * (q.w - q.z), h = (p.w - p.y) * (q.w + q.z);
    return {a - (e + f + g + h) / 2, c + (e - f + g - h) / 2, d + (e - f - g + h) / 2, b + (-e - f + g + h) / 2};
}

QUATERNION QuaternionNormalize(const QUATERNION& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0)
        return {};
    const float scale = 1 / length;
    return {q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

QUATERNION QuaternionInverse(const QUATERNION& q)
{
    // Each component is divided by the length (not multiplied by its reciprocal): the last bit of the result
    // differs between the two, and replays depend on it.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0)
        return {};
    return {-q.x / length, -q.y / length, -q.z / length, q.w / length};
}

QUATERNION QuaternionFromAxisAngle(const VECTOR3& axis, float degrees)
{
    const float half = degrees * DEG_TO_RAD * 0.5f;
    return QuaternionNormalize(MakeQuaternion(axis.Normalized() * FastSin(half), FastCos(half)));
}

VECTOR3 TransformByQuaternion(const QUATERNION& q, const VECTOR3& v)
{
    const QUATERNION turned = QuaternionMultiply(QuaternionMultiply(q, MakeQuaternion(v, 0)), {-q.x, -q.y, -q.z, q.w});
    return {turned.x, turned.y, turned.z};
}

QUATERNION RotateAroundAxis(const QUATERNION& q, float degrees, Axis axis)
{
    const double half = degrees * PI_D / 180 / 2;
    const auto sine = static_cast<float>(std::sin(half)), cosine = static_cast<float>(std::cos(half));
    const QUATERNION turn = QuaternionNormalize(MakeQuaternion(UnitAxis(static_cast<int>(axis)) * sine, cosine));
    return QuaternionNormalize(QuaternionMultiply(q, turn));
}

QUATERNION SnapQuaternionToIdentity(const QUATERNION& q)
{
    const Matrix3 rotation = MatrixFromQuaternion3(q);
    const auto keepsInPlace = [&](const VECTOR3& probe) {
        const VECTOR3 moved = (rotation.TransformVector(probe) - probe).Abs();
        return moved.x <= 1 && moved.y <= 1 && moved.z <= 1;
    };
    return keepsInPlace({100, 0, 0}) && keepsInPlace({0, 100, 0}) ? QUATERNION{} : q;
}

VECTOR3 QuaternionToEuler(const QUATERNION& q)
{
    const VECTOR3 up = MatrixFromQuaternion3(q).TransformVector({0, 100, 0});
    const double wholeTurn = 2 * std::acos(std::clamp(q.w, -1.0f, 1.0f)) * RAD_TO_DEG;
    // Seen along the axis that `up` lies on there is no direction to measure, and the whole turn is about that axis.
    const auto angle = [&](float a, float b, double offset, float sign) {
        if (std::abs(a) > 0.01f || std::abs(b) > 0.01f)
            return WrapEulerAngle(VectorAngle(a, b) * RAD_TO_DEG + offset);
        return WrapEulerAngle(sign < 0 ? -wholeTurn : wholeTurn);
    };
    return {angle(up.z, up.y, -90, q.x), angle(up.x, up.z, 0, q.y), angle(up.y, up.x, 0, q.z)};
}

QUATERNION RotationToDirection(const DirectionAndSpin& d)
{
    return ThenSpin(d.direction.y < -0.9999f ? QUATERNION{0, 0, 1, 0} : ShortestArc(d.direction, {0, 1, 0}), d);
}

QUATERNION RotationBetweenVectors(const DirectionAndSpin& d, const VECTOR3& v)
{
    return ThenSpin(Dot(v, d.direction) < -0.999f ? QUATERNION{v.y, v.z, v.x, 0} : ShortestArc(d.direction, v), d);
}

Matrix3 MatrixFromQuaternion3(const QUATERNION& q)
{
    const auto [x, y, z, w] = q;
    return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
             {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
             {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}}};
}

MATRIX4 MatrixFromQuaternion(const QUATERNION& q)
{
    return Widen(MatrixFromQuaternion3(q));
}

QUATERNION QuaternionFromMatrix(const MATRIX4& matrix)
{
    const auto& m = matrix.m;
    if (const float trace = m[0][0] + m[1][1] + m[2][2]; trace > 0) {
        const float root = std::sqrt(trace + 1);
        const VECTOR3 vector{m[2][1] - m[1][2], m[0][2] - m[2][0], m[1][0] - m[0][1]};
        return MakeQuaternion(vector * (0.5f / root), root / 2);
    }
    int i = m[0][0] < m[1][1] ? 1 : 0;
    if (m[i][i] < m[2][2])
        i = 2;
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const float root = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1);
    const float scale = root == 0 ? 0 : 0.5f / root;
    VECTOR3 vector;
    vector[i] = root / 2;
    vector[j] = (m[j][i] + m[i][j]) * scale;
    vector[k] = (m[k][i] + m[i][k]) * scale;
    return MakeQuaternion(vector, (m[k][j] - m[j][k]) * scale);
}

MATRIX4 MatrixFromBasis(const VECTOR3& origin, const VECTOR3& zAxis, const VECTOR3& xAxis, const VECTOR3& yAxis)
{
    return {{{xAxis.x, xAxis.y, xAxis.z, 0},
             {yAxis.x, yAxis.y, yAxis.z, 0},
             {zAxis.x, zAxis.y, zAxis.z, 0},
             {origin.x, origin.y, origin.z, 1}}};
}

MATRIX4 MultiplyMatrix4(const MATRIX4& a, const MATRIX4& b)
{
    return MultiplyBlocks<4>(a, b);
}

MATRIX4 MultiplyMatrix3(const MATRIX4& a, const MATRIX4& b)
{
    return MultiplyBlocks<3>(a, b);
}

MATRIX4 InvertMatrix4(const MATRIX4& matrix)
{
    // Gauss-Jordan in place, taking each time the largest element left as the pivot. Rows are swapped to bring the
    // pivot onto the diagonal; that swaps the columns of the inverse, which are swapped back at the end.
    MATRIX4 a = matrix;
    std::array<bool, 4> usedColumn{};
    std::array<std::pair<int, int>, 4> pivots{};  // row, column
    for (auto& [pivotRow, pivotColumn] : pivots) {
        float largest = -1;
        for (int row = 0; row < 4; ++row) {
            if (usedColumn[row])
                continue;
            for (int column = 0; column < 4; ++column) {
                if (!usedColumn[column] && std::abs(a.m[row][column]) > largest) {
                    largest = std::abs(a.m[row][column]);
                    pivotRow = row;
                    pivotColumn = column;
                }
            }
        }
        usedColumn[pivotColumn] = true;
        if (pivotRow != pivotColumn)
            std::swap(a.m[pivotRow], a.m[pivotColumn]);
        float* const pivotLine = a.m[pivotColumn];
        if (pivotLine[pivotColumn] == 0)
            return {};  // singular
        const float scale = 1 / pivotLine[pivotColumn];
        pivotLine[pivotColumn] = 1;
        for (int k = 0; k < 4; ++k)
            pivotLine[k] *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == pivotColumn)
                continue;
            const float factor = a.m[row][pivotColumn];
            a.m[row][pivotColumn] = 0;
            for (int k = 0; k < 4; ++k)
                a.m[row][k] -= pivotLine[k] * factor;
        }
    }
    for (auto pivot = pivots.rbegin(); pivot != pivots.rend(); ++pivot) {
        if (pivot->first != pivot->second) {
            for (auto& row : a.m)
                std::swap(row[pivot->first], row[pivot->second]);
        }
    }
    return a;
}

Matrix3 FromToRotationMatrix3(const VECTOR3& from, const VECTOR3& to)
{
    const float e = Dot(from, to);
    return std::abs(e) > 0.999999f ? RotationFromReflections(from, to) : RotationFromProducts(Cross(from, to), e);
}

void Matrix3::SetFromTo(const VECTOR3& from, const VECTOR3& to)
{
    *this = FromToRotationMatrix3(from, to);
}

MATRIX4 LookRotation(const VECTOR3& from, const VECTOR3& to)
{
    const VECTOR3 f = from.Normalized();
    VECTOR3 t = to.Normalized();
    if (Cross(f, t).LengthSquared() == 0)
        t -= {kNudge, kNudge, kNudge};
    const float e = Dot(f, t);
    // Opposite directions that the nudge does not separate, or that are a rounding error apart.
    if (e == -1)
        return Widen(RotationFromReflections(f, -f));
    return Widen(RotationFromProducts(Cross(f, t), e));
}

}  // namespace Zuverida
