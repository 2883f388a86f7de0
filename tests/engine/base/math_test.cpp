#include "engine/base/math.h"

#include "engine/base/axes.h"
#include "engine/base/random.h"
#include "tests/support/matrix_reference.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

testing::AssertionResult Near(const VECTOR3& a, const VECTOR3& b, float tolerance = 1e-4f)
{
    if (a.Distance(b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a.x << ' ' << a.y << ' ' << a.z << " is not " << b.x << ' ' << b.y << ' '
                                       << b.z;
}

QUATERNION Turn(float degrees, Axis axis)
{
    return RotateAroundAxis({}, degrees, axis);
}

TEST(Rotation, QuaternionTurnsOneWayAndItsMatrixTheOther)
{
    const QUATERNION q = Turn(90, Axis::Z);
    EXPECT_TRUE(Near(TransformByQuaternion(q, {1, 0, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(MultiplyVectorMatrix3(MatrixFromQuaternion(q), {1, 0, 0}), {0, -1, 0}));
    EXPECT_TRUE(Near(TransformByQuaternion(QuaternionInverse(q), {1, 0, 0}), {0, -1, 0}));
    EXPECT_TRUE(Near(TransformByQuaternion(QuaternionFromAxisAngle({0, 0, 5}, 90), {1, 0, 0}), {0, 1, 0}));
    // In a product the right-hand turn comes first.
    EXPECT_TRUE(Near(TransformByQuaternion(QuaternionMultiply(Turn(90, Axis::X), q), {1, 0, 0}), {0, 0, 1}));
}

TEST(Rotation, InverseDividesByTheLength)
{
    // A length of 7 is where dividing and multiplying by the reciprocal part in the last bit.
    const QUATERNION inverse = QuaternionInverse({2, 3, 0, 6});
    EXPECT_EQ(inverse.x, -2.0f / 7.0f);
    EXPECT_EQ(inverse.y, -3.0f / 7.0f);
    EXPECT_EQ(inverse.z, 0.0f);
    EXPECT_EQ(inverse.w, 6.0f / 7.0f);
    EXPECT_EQ(QuaternionInverse({0, 0, 0, 0}), QUATERNION{});
}

TEST(Rotation, SurvivesTheTripThroughAMatrix)
{
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
        for (const float degrees : {0.0f, 50.0f, 170.0f, 180.0f, 260.0f}) {
            const QUATERNION q = RotateAroundAxis(Turn(20, Axis::Y), degrees, axis);
            const QUATERNION back = QuaternionFromMatrix(MatrixFromQuaternion(q));
            EXPECT_TRUE(Near(TransformByQuaternion(back, {1, 2, 3}), TransformByQuaternion(q, {1, 2, 3}))) << degrees;
        }
    }
}

TEST(Rotation, CarriesOneDirectionOntoAnother)
{
    const VECTOR3 diagonal = VECTOR3{1, 1, 1}.Normalized();
    const std::pair<VECTOR3, VECTOR3> cases[] = {
        {{1, 0, 0}, diagonal}, {{0, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, -1, 0}}, {diagonal, -diagonal}};
    for (const auto& [from, to] : cases) {
        EXPECT_TRUE(Near(FromToRotationMatrix3(from, to).TransformVector(to), from));
        EXPECT_TRUE(MultiplyVectorMatrix3(LookRotation(from, to), to).IsFinite());
        EXPECT_TRUE(Near(TransformByQuaternion(RotationToDirection({to, 30}), to), {0, 1, 0}));
    }
    EXPECT_TRUE(Near(MultiplyVectorMatrix3(LookRotation({2, 0, 0}, {0, 3, 0}), {0, 1, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(TransformByQuaternion(RotationBetweenVectors({diagonal, 30}, {1, 0, 0}), diagonal), {1, 0, 0}));
}

TEST(Rotation, NearIdentityIsRecognised)
{
    EXPECT_EQ(QuaternionToEuler({}), VECTOR3{});
    EXPECT_NEAR(QuaternionToEuler(Turn(30, Axis::X)).x, 30, 1e-3);
    EXPECT_EQ(SnapQuaternionToIdentity({0, 0, 0, -1}), QUATERNION{});
    EXPECT_EQ(SnapQuaternionToIdentity(Turn(0.5f, Axis::X)), QUATERNION{});
    EXPECT_EQ(SnapQuaternionToIdentity(Turn(1, Axis::X)), Turn(1, Axis::X));
}

TEST(Rotation, CacheTellsAQuaternionFromItsInverse)
{
    MatrixCache cache;
    QUATERNION q = Turn(40, Axis::Y);
    UpdateMatrixCache(cache, q);
    q.w = -q.w;
    EXPECT_EQ(UpdateMatrixCache(cache, q), MatrixFromQuaternion(q));
}

TEST(Matrix, InverseUndoesAPlacement)
{
    const MATRIX4 placement = MatrixFromBasis({5, -6, 7}, {3, 0, 1}, {0, 2, 0}, {0, 1, 4});
    const MATRIX4 product = MultiplyMatrix4(placement, InvertMatrix4(placement));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i / 4][i % 4], i / 4 == i % 4, 1e-5) << i;
    EXPECT_EQ(InvertMatrix4(MatrixFromBasis({}, {}, {1, 0, 0}, {0, 1, 0})), MATRIX4{});
}

TEST(Matrix, InverseIsTheFullyPivotedOneToTheLastBit)
{
    const MATRIX4 cases[] = {
        MATRIX4{},
        MatrixFromBasis({5, -6, 7}, {3, 0, 1}, {0, 2, 0}, {0, 1, 4}),
        // Largest elements off the diagonal and below it, where pivoting down a column chooses otherwise.
        {{{0.1f, 7.3f, -0.2f, 0}, {3.7f, 0.3f, 0.9f, 0}, {-0.6f, 1.1f, 0.05f, 0}, {12.5f, -3.25f, 8.1f, 1}}},
        {{{0.3f, 0.2f, 0.9f, 0.1f}, {0.7f, -0.4f, 0.2f, 5.3f}, {9.1f, 0.5f, -0.3f, 0.2f}, {0.6f, 8.2f, 0.4f, 0.7f}}},
    };
    for (const MATRIX4& matrix : cases) {
        MATRIX4 expected;
        ASSERT_TRUE(ReferenceInverse(matrix, expected));
        const MATRIX4 inverse = InvertMatrix4(matrix);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(inverse.m[i / 4][i % 4], expected.m[i / 4][i % 4]) << i << " of " << matrix.m[0][1];
    }
}

TEST(Vector, ParallelVectorsStillGiveANormalAndOnlyTheyCostADraw)
{
    VECTOR3 v;
    v.SetDirectionRandomized({1, 0, 0}, {0, 2, 0});
    EXPECT_EQ(v, (VECTOR3{0, 0, 1}));
    v.SetDirectionSafe({0, 0, 1}, {0, 0, 2});
    EXPECT_NEAR(v.Length(), 1, 1e-5);
    EXPECT_EQ(GetRandomSeed(), 0u);

    v.SetDirectionRandomized({0, 0, 1}, {0, 0, 2});
    EXPECT_NEAR(v.Length(), 1, 1e-5);
    EXPECT_EQ(GetRandomSeed(), 907633385u);

    v.SetPerpendicular({0, 0, 5});
    EXPECT_EQ(v, (VECTOR3{5, 0, 0}));
}

TEST(Vector, ANudgeAlongTheFirstVectorIsDrawnAgain)
{
    // Nudged from zero, the second vector lies on the diagonal's line when all three signs come out alike.
    std::uint32_t seed = 1;
    const auto firstSigns = [](std::uint32_t s) {
        const ScopedRandomSeed scoped(s);
        return RandomInt(0, 7);
    };
    while (firstSigns(seed) != 0 && firstSigns(seed) != 7)
        ++seed;

    SetRandomSeed(seed);
    VECTOR3 v;
    v.SetDirectionRandomized({1, 1, 1}, {});
    EXPECT_NEAR(v.Length(), 1, 1e-5);
    EXPECT_NEAR(Dot(v, {1, 1, 1}), 0, 1e-5);

    // Nothing helps a zero first vector, which costs the one draw of any parallel pair.
    SetRandomSeed(seed);
    v.SetDirectionRandomized({}, {0, 1, 0});
    EXPECT_EQ(v, VECTOR3{});
    const std::uint32_t after = GetRandomSeed();
    SetRandomSeed(seed);
    RandomInt(0, 7);
    EXPECT_EQ(GetRandomSeed(), after);
}

TEST(Vector, AnglesAndCrossings)
{
    EXPECT_EQ(VectorAngle(0, 0), 0);
    EXPECT_NEAR(VectorAngle(-1, -1), 1.25 * PI_D, 1e-6);
    EXPECT_NEAR(VectorAngle(0, -1), 2 * PI_D - std::atan(100.0), 1e-6);

    EXPECT_TRUE(IntersectSegments2D({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(IntersectSegments2D({0, 0}, {1, 1}, {1, 1}, {2, 0})) << "touching";
    EXPECT_FALSE(IntersectSegments2D({0, 0}, {2, 2}, {0, 2}, {0.9f, 1.1f})) << "stops short";
    EXPECT_FALSE(IntersectSegments2D({0, 0}, {2, 0}, {1, 0}, {3, 0})) << "collinear";
}

TEST(Axes, EveryConventionIsUndoneOnTheWayOut)
{
    constexpr VECTOR3 kProbe{1, 2, 3};
    for (int convention = 0; convention < kAxisConventionCount; ++convention) {
        ASSERT_TRUE(SetAxisConvention(convention));
        EXPECT_EQ(ConvertAxesBack(ConvertAxes(kProbe)), kProbe) << convention;
    }
    const struct {
        int convention, inverse;
        VECTOR3 inEngine;
    } cases[] = {{2, 4, {3, 1, 2}}, {7, 13, {2, -1, 3}}, {34, 38, {2, -3, -1}}, {26, 40, {3, -1, -2}}};
    for (const auto& c : cases) {
        SetAxisConvention(c.convention);
        EXPECT_EQ(ConvertAxes(kProbe), c.inEngine);
        EXPECT_EQ(AxisOutputIndex, c.inverse);
    }
    EXPECT_FALSE(SetAxisConvention(48));
    EXPECT_EQ(AxisInputIndex, 26);
    EXPECT_EQ(AxisConversionTable[4].MapAxis(0), 2);
}

}  // namespace
}  // namespace Zuverida
