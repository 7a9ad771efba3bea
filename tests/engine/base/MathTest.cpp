/*
 * Checks matrices, quaternions, 3D vectors and the scalar helpers against results worked out by
 * hand. The tests fix the conventions other code relies on: elements stored column by column, the
 * right operand applied first, and depth running from 0 to 1. Matrices prefilled with a marker
 * value show which elements a call has written or left alone. Failure cases check both the
 * returned flag and what became of the output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/Mat4.h"
#include "engine/base/MathUtil.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vec3.h"

namespace {

using engine::Mat4;
using engine::Quaternion;
using engine::Vec3;
using engine::Vec4;

// A tolerance of 0 demands equal values and is used where two ways must lead to the same result.
void expectMatNear(const Mat4& got, const Mat4& want, float tolerance, const char* what = "") {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], tolerance) << what << " m[" << i << "]";
}

// Serves as a marker: an element that still holds the value afterwards was not written.
Mat4 filled(float value) {
    Mat4 mat;
    for (float& f : mat.m) f = value;
    return mat;
}

Mat4 scaling(float x, float y, float z) {
    return Mat4(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
}

// Dividing by 360 gives half the angle in radians, as a quaternion needs. The axis must have unit
// length, as (0.48, 0.6, 0.64) does. For 90 degrees about z, both z and w are sin(45) = cos(45),
// about 0.707.
Quaternion aboutAxis(float x, float y, float z, float degrees) {
    const float half = degrees * std::numbers::pi_v<float> / 360.0f;
    const float s = std::sin(half);
    return Quaternion(x * s, y * s, z * s, std::cos(half));
}

TEST(Mat4Test, DefaultIsIdentityAndArgumentsAreGivenRowByRow) {
    const Mat4 identity;
    // The diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(identity.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;

    const Mat4 rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(rows.m[0], 1);   // m11
    EXPECT_EQ(rows.m[1], 5);   // m21
    EXPECT_EQ(rows.m[4], 2);   // m12
    EXPECT_EQ(rows.m[12], 4);  // m14: the x translation
    EXPECT_EQ(rows.m[15], 16);

    // Unlike the sixteen arguments, an array is taken in storage order; reading it row by row
    // would give the transposed matrix.
    const Mat4 fromArray(rows.m);
    expectMatNear(fromArray, rows, 0);
}

TEST(Mat4Test, MultiplyAppliesTheRightOperandFirst) {
    Mat4 translate;
    Mat4::createTranslation(5, 0, 0, &translate);
    Mat4 turn;
    Mat4::createRotation(aboutAxis(0, 0, 1, 90), &turn);

    Mat4 product = translate;
    product.multiply(turn);
    // The point first turns to (0, 1, 0) and then moves to (5, 1, 0). In the other order it would
    // move to (6, 0, 0) and turn to (0, 6, 0).
    Vec3 p(1, 0, 0);
    product.transformPoint(&p);
    EXPECT_NEAR(p.x, 5, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);
    EXPECT_NEAR(p.z, 0, 1e-6f);

    expectMatNear(translate * turn, product, 0, "operator*");
}

// Writing elements straight into an operand would change values that later elements still need, so
// the product has to be complete before it is stored.
TEST(Mat4Test, StaticMultiplyMayWriteIntoAnOperand) {
    const Mat4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Mat4 b(2, 0, 1, 0, 0, 3, 0, 1, 1, 0, 4, 0, 0, 1, 0, 5);
    Mat4 expected;
    Mat4::multiply(a, b, &expected);

    Mat4 left = a;
    Mat4::multiply(left, b, &left);
    expectMatNear(left, expected, 0, "into left");
    Mat4 right = b;
    Mat4::multiply(a, right, &right);
    expectMatNear(right, expected, 0, "into right");
}

// w scales the translation. With 0 the vector is a direction and is not moved, with 1 it is a
// point, and with 2 the shift (1, 2, 3) counts twice, taking (1, 1, 1) to (3, 5, 7).
TEST(Mat4Test, TransformVectorUsesTheGivenW) {
    Mat4 mat;
    Mat4::createTranslation(1, 2, 3, &mat);
    Vec3 out;
    mat.transformVector(1, 1, 1, 0, &out);
    EXPECT_EQ(out, Vec3(1, 1, 1));
    mat.transformVector(1, 1, 1, 1, &out);
    EXPECT_EQ(out, Vec3(2, 3, 4));

    Vec4 v(1, 1, 1, 2);
    mat.transformVector(&v);
    EXPECT_EQ(v, Vec4(3, 5, 7, 2));
}

TEST(Mat4Test, InverseOfAnInvertibleMatrix) {
    Mat4 mat;
    Mat4::createRotation(aboutAxis(0.6f, 0, 0.8f, 33), &mat);
    mat.multiply(scaling(2, 3, 0.5f));
    // Elements 12 to 14 are the translation, set here directly after the rotation and scale are in
    // place.
    mat.m[12] = 7;
    mat.m[13] = -4;
    mat.m[14] = 2;

    Mat4 inverse = mat;
    ASSERT_TRUE(inverse.inverse());
    expectMatNear(mat * inverse, Mat4::IDENTITY, 1e-5f, "M x M^-1");
    expectMatNear(mat.getInversed(), inverse, 0, "getInversed");
}

TEST(Mat4Test, SingularMatrixIsLeftUnchanged) {
    struct Case {
        const char* name;
        Mat4 mat;
    } cases[] = {
        {"zero", filled(0)},
        {"two equal columns", Mat4(1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 1, 0, 0, 0, 0, 1)},
        // Mathematically invertible, but the determinant 1e-39 is within 2e-37.
        {"determinant below 2e-37", scaling(1e-13f, 1e-13f, 1e-13f)},
    };
    for (const Case& c : cases) {
        Mat4 mat = c.mat;
        EXPECT_FALSE(mat.inverse()) << c.name;
        expectMatNear(mat, c.mat, 0, c.name);
        // getInversed has no flag to report failure; it returns the matrix as it was, so a caller
        // that must know has to use inverse().
        expectMatNear(c.mat.getInversed(), c.mat, 0, c.name);
    }
}

TEST(Mat4Test, PerspectiveMapsDepthToZeroOne) {
    // Starting from 7 proves that the zero elements are written too.
    Mat4 mat = filled(7);
    Mat4::createPerspective(60, 1, 1, 2, &mat);
    // Half of the 60 degree field of view is 30 degrees, or pi / 6, and 1 / tan(30) is about
    // 1.732.
    const float f = 1.0f / std::tan(std::numbers::pi_v<float> / 6);
    for (int i = 0; i < 16; ++i) {
        float want = 0;
        switch (i) {
            case 0:
            case 5:
                want = f;
                break;
            case 10:
                // With near 1 and far 2 this is -far / (far - near) = -2. Element 14 is -near *
                // far / (far - near), also -2, and element 11 copies -z into w for the later
                // division.
                want = -2;
                break;
            case 11:
                want = -1;
                break;
            case 14:
                want = -2;
                break;
        }
        EXPECT_NEAR(mat.m[i], want, 1e-6f) << i;
    }

    // The near plane lands on depth 0, the far plane on 1.
    Vec4 nearPoint(0, 0, -1, 1), farPoint(0, 0, -2, 1);
    mat.transformVector(&nearPoint);
    mat.transformVector(&farPoint);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0, 1e-6f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-6f);

    Mat4 aspect;
    Mat4::createPerspective(60, 2, 1, 2, &aspect);
    // The aspect ratio narrows the x scale alone.
    EXPECT_NEAR(aspect.m[0], f / 2, 1e-6f);
}

// Half of 180 degrees is 90, where the tangent has no finite value, and for 0 the tangent is 0 and
// cannot be divided by. Both calls must return without writing.
TEST(Mat4Test, PerspectiveWithAHalfTurnFieldOfViewLeavesTheMatrix) {
    for (float fov : {180.0f, 0.0f}) {
        Mat4 mat = filled(7);
        Mat4::createPerspective(fov, 1, 1, 2, &mat);
        expectMatNear(mat, filled(7), 0, "untouched");
    }
}

TEST(Mat4Test, OrthographicOffCentre) {
    Mat4 mat = filled(7);
    Mat4::createOrthographicOffCenter(0, 480, 0, 320, -1024, 1024, &mat);
    // x = 480 maps to 480 * 2 / 480 - 1 = 1. Depth is 0.5 - z / 2048, so z = 1024 gives 0 and z =
    // -1024 gives 1.
    const Mat4 want(2.0f / 480, 0, 0, -1, 0, 2.0f / 320, 0, -1, 0, 0, -1.0f / 2048, 0.5f, 0, 0, 0,
                    1);
    expectMatNear(mat, want, 1e-7f);

    Vec4 corner(480, 320, 0, 1);
    mat.transformVector(&corner);
    EXPECT_NEAR(corner.x, 1, 1e-6f);
    EXPECT_NEAR(corner.y, 1, 1e-6f);
}

TEST(Mat4Test, LookAtMovesTheEyeToTheOrigin) {
    Mat4 mat;
    // An up vector that is not unit length is normalised first.
    Mat4::createLookAt(Vec3(240, 160, 277), Vec3(240, 160, 0), Vec3(0, 3, 0), &mat);
    Mat4 want;
    Mat4::createTranslation(-240, -160, -277, &want);
    // The eye already looks along -z with y up, so the view is a plain translation. Coordinates in
    // the hundreds need the wider tolerance.
    expectMatNear(mat, want, 1e-4f);

    // Looking down -x from +x: the world's -z axis points to the view's right.
    Mat4::createLookAt(10, 0, 0, 0, 0, 0, 0, 1, 0, &mat);
    Vec3 p(0, 0, -1);
    mat.transformPoint(&p);
    EXPECT_NEAR(p.x, 1, 1e-6f);
    EXPECT_NEAR(p.y, 0, 1e-6f);
    // The point is ten units in front of the eye, and the view looks down its own -z axis.
    EXPECT_NEAR(p.z, -10, 1e-5f);
}

TEST(Mat4Test, RotationRoundTripsThroughDecompose) {
    // Ordinary rotations take the trace branch; half turns take the branch of
    // their largest diagonal element.
    struct Case {
        const char* name;
        Quaternion q;
    } cases[] = {
        {"quarter turn about z", aboutAxis(0, 0, 1, 90)},
        {"tilted axis", aboutAxis(0.48f, 0.6f, 0.64f, 75)},
        {"half turn about x", Quaternion(1, 0, 0, 0)},
        {"half turn about y", Quaternion(0, 1, 0, 0)},
        {"half turn about z", Quaternion(0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        Mat4 mat;
        Mat4::createRotation(c.q, &mat);
        Quaternion got;
        ASSERT_TRUE(mat.getRotation(&got)) << c.name;
        // q and -q describe the same rotation, so either may come back. A negative dot product
        // with the expected quaternion reveals the flipped one, and the sign turns it back before
        // the comparison.
        const float sign =
            (got.x * c.q.x + got.y * c.q.y + got.z * c.q.z + got.w * c.q.w) < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(sign * got.x, c.q.x, 1e-5f) << c.name;
        EXPECT_NEAR(sign * got.y, c.q.y, 1e-5f) << c.name;
        EXPECT_NEAR(sign * got.z, c.q.z, 1e-5f) << c.name;
        EXPECT_NEAR(sign * got.w, c.q.w, 1e-5f) << c.name;

        Quaternion viaFactory;
        Quaternion::createFromRotationMatrix(mat, &viaFactory);
        EXPECT_EQ(viaFactory.w, got.w) << c.name;
    }
}

TEST(Mat4Test, DecomposeSplitsScaleRotationAndTranslation) {
    Mat4 mat;
    Mat4::createTranslation(7, 8, 9, &mat);
    Mat4 turn;
    Mat4::createRotation(aboutAxis(0, 0, 1, 90), &turn);
    mat.multiply(turn);
    // Scale is multiplied in last and so acts first. The lengths of the matrix's axis columns are
    // then the scale factors 2, 3 and 4, untouched by the rotation.
    mat.multiply(scaling(2, 3, 4));

    Vec3 scale, translation;
    Quaternion rotation;
    ASSERT_TRUE(mat.decompose(&scale, &rotation, &translation));
    EXPECT_NEAR(scale.x, 2, 1e-5f);
    EXPECT_NEAR(scale.y, 3, 1e-5f);
    EXPECT_NEAR(scale.z, 4, 1e-5f);
    EXPECT_NEAR(rotation.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(rotation.w, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(translation, Vec3(7, 8, 9));

    Vec3 onlyScale;
    EXPECT_TRUE(mat.getScale(&onlyScale));
    EXPECT_EQ(onlyScale, scale);
}

// Column lengths are positive, so they cannot show a mirror; the negative determinant does. The
// sign goes to z whichever axis was mirrored, and the rest becomes a rotation, here a half turn
// about y.
TEST(Mat4Test, DecomposeOfAMirrorNegatesTheZScale) {
    Vec3 scale;
    ASSERT_TRUE(scaling(-2, 1, 1).getScale(&scale));
    EXPECT_FLOAT_EQ(scale.x, 2);
    EXPECT_FLOAT_EQ(scale.y, 1);
    EXPECT_FLOAT_EQ(scale.z, -1);
}

// An axis of length 0 has no direction, so no rotation can be found. The values of 9 show which
// outputs were written.
TEST(Mat4Test, DecomposeWithAZeroAxisFailsOnlyForTheRotation) {
    Mat4 mat = scaling(0, 2, 3);
    mat.m[12] = 5;
    Vec3 scale(9, 9, 9), translation;
    Quaternion rotation(9, 9, 9, 9);
    EXPECT_FALSE(mat.decompose(&scale, &rotation, &translation));
    // Scale and translation are written before the rotation is given up on.
    EXPECT_EQ(scale, Vec3(0, 2, 3));
    EXPECT_EQ(translation, Vec3(5, 0, 0));
    EXPECT_EQ(rotation.x, 9);

    // Without a rotation to fill in, the zero axis is no failure.
    EXPECT_TRUE(mat.decompose(&scale, nullptr, &translation));
}

TEST(Mat4Test, RotationMatrixOfAQuaternion) {
    Mat4 mat;
    Mat4::createRotation(aboutAxis(0, 0, 1, 90), &mat);
    Vec3 p(1, 0, 0);
    mat.transformPoint(&p);
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);
    EXPECT_EQ(mat.m[12], 0);
    EXPECT_EQ(mat.m[15], 1);
}

TEST(VectorTest, NormalizeThresholds) {
    // Vectors stop at 2e-37, quaternions already at 1e-6.
    Vec3 v(1e-7f, 0, 0);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 1);

    Vec3 tiny(1e-38f, 0, 0);
    tiny.normalize();
    EXPECT_EQ(tiny.x, 1e-38f);

    // The same length of 1e-7 that Vec3 scales to 1 above is left alone here.
    Quaternion q(1e-7f, 0, 0, 0);
    q.normalize();
    EXPECT_EQ(q.x, 1e-7f);

    Quaternion r(0, 0, 0, 2);
    r.normalize();
    EXPECT_EQ(r.w, 1);
    EXPECT_EQ(Quaternion().w, 1);
}

TEST(VectorTest, CrossAndSubtract) {
    Vec3 out;
    Vec3::cross(Vec3(1, 0, 0), Vec3(0, 1, 0), &out);
    EXPECT_EQ(out, Vec3(0, 0, 1));
    Vec3 a(1, 2, 3);
    // (1, 2, 3) x (4, 5, 6) is (-3, 6, -3). Storing x in a before y is computed would make y come
    // out as 3 * 4 - (-3) * 6 = 30.
    Vec3::cross(a, Vec3(4, 5, 6), &a);  // may write into an operand
    EXPECT_EQ(a, Vec3(-3, 6, -3));
    Vec3::subtract(Vec3(5, 5, 5), Vec3(1, 2, 3), &out);
    EXPECT_EQ(out, Vec3(4, 3, 2));
    EXPECT_EQ(Vec3::dot(Vec3(1, 2, 3), Vec3(4, 5, 6)), 32);
}

TEST(MathUtilTest, LerpAndScalarMultiply) {
    EXPECT_FLOAT_EQ(engine::MathUtil::lerp(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(engine::MathUtil::lerp(2, 4, 1), 4);
    Mat4 mat;
    // Input and output are the same array. All sixteen elements are multiplied, the last one
    // included, which is why the expected matrix has 3 in its corner as well.
    engine::MathUtil::multiplyMatrix(mat.m, 3, mat.m);
    expectMatNear(mat, scaling(3, 3, 3) * Mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3), 0);
}

}  // namespace
