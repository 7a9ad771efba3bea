#pragma once

#include "engine/base/Vec3.h"
#include "engine/base/Vec4.h"

namespace engine {

class Quaternion;

// A 4x4 matrix of floats stored column by column: m[0..3] is the first
// column and m[12], m[13], m[14] hold the translation. Points are column
// vectors, transformed as M x (x, y, z, w).
class Mat4 {
public:
    float m[16];

    static const Mat4 IDENTITY;

    // The identity.
    constexpr Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // Elements given row by row: mRC is row R, column C.
    constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                   float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                   float m43, float m44)
        : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44} {}
    // Sixteen floats in storage (column) order.
    explicit Mat4(const float* values);

    // this = this x mat.
    void multiply(const Mat4& mat);
    // dst = m1 x m2; dst may be either operand.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);
    Mat4 operator*(const Mat4& mat) const;

    // dst = the x, y, z of M x (x, y, z, w).
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* vector) const;
    void transformVector(const Vec4& vector, Vec4* dst) const;
    // A point is transformed with w = 1.
    void transformPoint(Vec3* point) const;
    void transformPoint(const Vec3& point, Vec3* dst) const;

    // Inverts in place. A matrix whose determinant is within 2e-37 of zero is
    // left unchanged and the answer is false.
    bool inverse();
    // An inverted copy; a singular matrix comes back unchanged.
    Mat4 getInversed() const;

    // Splits into scale, rotation and translation; each output may be null.
    // False when a rotation is asked for and an axis has (nearly) zero scale;
    // scale and translation are written first all the same.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    bool getScale(Vec3* scale) const;
    bool getRotation(Quaternion* rotation) const;

    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    static void createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                             float targetZ, float upX, float upY, float upZ, Mat4* dst);
    // fieldOfView in degrees. Depth maps to 0..1. A field of view that is a
    // multiple of 180 degrees leaves dst untouched.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar,
                                  Mat4* dst);
    // Depth maps to 0..1.
    static void createOrthographicOffCenter(float left, float right, float bottom, float top,
                                            float zNear, float zFar, Mat4* dst);
    // The rotation of a unit quaternion.
    static void createRotation(const Quaternion& q, Mat4* dst);
    static void createTranslation(float x, float y, float z, Mat4* dst);
};

inline constexpr Mat4 Mat4::IDENTITY{};

}  // namespace engine
