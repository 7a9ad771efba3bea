/*
 * Builds, combines, inverts and takes apart 4x4 transforms kept as 16 floats in column order, with
 * the translation in elements 12 to 14. Products and vector transforms are handed to MathUtil,
 * while inversion and decomposition share a helper that computes 2x2 minors. The static create
 * functions write into a matrix the caller supplies. Both projections map depth to 0 at the near
 * plane and 1 at the far plane, looking down negative z.
 */
#include "engine/base/Mat4.h"

#include <cmath>
#include <cstring>

#include "engine/base/MathUtil.h"
#include "engine/base/Quaternion.h"

namespace engine {

namespace {

constexpr float kTolerance = 2e-37f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kHalfPi = 1.5707964f;

// The 2x2 minors of the first two and the last two rows (in the storage
// order used below), from which both the determinant and the adjugate follow.
struct Minors {
    // Index pairs run 01, 02, 03, 12, 13, 23 for both sets, so a0 and b5 cover complementary
    // positions.
    float a0, a1, a2, a3, a4, a5;
    float b0, b1, b2, b3, b4, b5;

    explicit Minors(const float* m)
        : a0(m[0] * m[5] - m[1] * m[4]),
          a1(m[0] * m[6] - m[2] * m[4]),
          a2(m[0] * m[7] - m[3] * m[4]),
          a3(m[1] * m[6] - m[2] * m[5]),
          a4(m[1] * m[7] - m[3] * m[5]),
          a5(m[2] * m[7] - m[3] * m[6]),
          b0(m[8] * m[13] - m[9] * m[12]),
          b1(m[8] * m[14] - m[10] * m[12]),
          b2(m[8] * m[15] - m[11] * m[12]),
          b3(m[9] * m[14] - m[10] * m[13]),
          b4(m[9] * m[15] - m[11] * m[13]),
          b5(m[10] * m[15] - m[11] * m[14]) {}

    // Laplace expansion: each minor of the first set meets the one of the second set that uses the
    // other two positions.
    float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

}  // namespace

Mat4::Mat4(const float* values) {
    // Reads 16 floats, so `values` must point to at least that many, in storage order.
    std::memcpy(m, values, sizeof(m));
}

void Mat4::multiply(const Mat4& mat) {
    // The destination is also the left operand, so multiplyMatrix must cope with its output
    // overlapping an input.
    MathUtil::multiplyMatrix(m, mat.m, m);
}

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) {
    MathUtil::multiplyMatrix(m1.m, m2.m, dst->m);
}

Mat4 Mat4::operator*(const Mat4& mat) const {
    Mat4 result;
    MathUtil::multiplyMatrix(m, mat.m, result.m);
    return result;
}

// The transformed w is dropped without dividing by it, so a perspective matrix does not give
// projected coordinates here.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    float out[3];
    MathUtil::transformVec4(m, x, y, z, w, out);
    *dst = Vec3(out[0], out[1], out[2]);
}

void Mat4::transformVector(Vec4* vector) const {
    transformVector(*vector, vector);
}

void Mat4::transformVector(const Vec4& vector, Vec4* dst) const {
    // Working through local arrays lets `vector` and `dst` be the same object, as the in-place
    // overload requires.
    const float in[4] = {vector.x, vector.y, vector.z, vector.w};
    float out[4];
    MathUtil::transformVec4(m, in, out);
    *dst = Vec4(out[0], out[1], out[2], out[3]);
}

void Mat4::transformPoint(Vec3* point) const {
    // A w of 1 makes the translation apply. The coordinates are passed by value, so overwriting
    // the point is harmless.
    transformVector(point->x, point->y, point->z, 1.0f, point);
}

void Mat4::transformPoint(const Vec3& point, Vec3* dst) const {
    transformVector(point.x, point.y, point.z, 1.0f, dst);
}

bool Mat4::inverse() {
    const Minors k(m);
    const float det = k.determinant();
    // On refusal the matrix is unchanged. The limit is tiny: a uniform scale of 1e-12 has
    // determinant 1e-36 and is inverted, while 1e-13 gives 1e-39 and is refused.
    if (std::fabs(det) <= kTolerance) return false;

    // The adjugate needs its own array because its entries read `m` throughout; writing into `m`
    // directly would corrupt the later ones.
    float adj[16];
    adj[0] = m[5] * k.b5 - m[6] * k.b4 + m[7] * k.b3;
    adj[1] = -m[1] * k.b5 + m[2] * k.b4 - m[3] * k.b3;
    adj[2] = m[13] * k.a5 - m[14] * k.a4 + m[15] * k.a3;
    adj[3] = -m[9] * k.a5 + m[10] * k.a4 - m[11] * k.a3;

    adj[4] = -m[4] * k.b5 + m[6] * k.b2 - m[7] * k.b1;
    adj[5] = m[0] * k.b5 - m[2] * k.b2 + m[3] * k.b1;
    adj[6] = -m[12] * k.a5 + m[14] * k.a2 - m[15] * k.a1;
    adj[7] = m[8] * k.a5 - m[10] * k.a2 + m[11] * k.a1;

    adj[8] = m[4] * k.b4 - m[5] * k.b2 + m[7] * k.b0;
    adj[9] = -m[0] * k.b4 + m[1] * k.b2 - m[3] * k.b0;
    adj[10] = m[12] * k.a4 - m[13] * k.a2 + m[15] * k.a0;
    adj[11] = -m[8] * k.a4 + m[9] * k.a2 - m[11] * k.a0;

    adj[12] = -m[4] * k.b3 + m[5] * k.b1 - m[6] * k.b0;
    adj[13] = m[0] * k.b3 - m[1] * k.b1 + m[2] * k.b0;
    adj[14] = -m[12] * k.a3 + m[13] * k.a1 - m[14] * k.a0;
    adj[15] = m[8] * k.a3 - m[9] * k.a1 + m[10] * k.a0;

    MathUtil::multiplyMatrix(adj, 1.0f / det, m);
    return true;
}

Mat4 Mat4::getInversed() const {
    Mat4 copy(*this);
    // The result is ignored, so a matrix that cannot be inverted comes back as a plain copy.
    // Callers that must tell the difference use inverse().
    copy.inverse();
    return copy;
}

bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    // Written before any check, so the translation is filled in even when the rotation cannot be
    // found and the answer is false.
    if (translation) *translation = Vec3(m[12], m[13], m[14]);
    if (scale == nullptr && rotation == nullptr) return true;

    Vec3 xaxis(m[0], m[1], m[2]);
    Vec3 yaxis(m[4], m[5], m[6]);
    Vec3 zaxis(m[8], m[9], m[10]);
    const float scaleX = xaxis.length();
    const float scaleY = yaxis.length();
    float scaleZ = zaxis.length();
    // A mirrored matrix keeps its handedness in the z scale.
    if (Minors(m).determinant() < 0) scaleZ = -scaleZ;

    // Mirroring in x, with diagonal (-1, 1, 1), is reported as scale (1, 1, -1) and a half turn
    // about y, which multiply back to the same matrix.
    if (scale) *scale = Vec3(scaleX, scaleY, scaleZ);
    if (rotation == nullptr) return true;

    // A collapsed axis has no direction to normalize. Scale is already stored by now, but
    // `rotation` stays untouched.
    if (scaleX < kTolerance || scaleY < kTolerance || std::fabs(scaleZ) < kTolerance) return false;

    xaxis = xaxis * (1.0f / scaleX);
    yaxis = yaxis * (1.0f / scaleY);
    zaxis = zaxis * (1.0f / scaleZ);

    // Trace method; each branch divides by the largest available term.
    const float trace = xaxis.x + yaxis.y + zaxis.z + 1.0f;
    if (trace > 1e-6f) {
        // For a unit quaternion the trace term equals 4w², so s is 1/(4w). A quarter turn about z
        // has trace 2, giving s = 0.354 and w = z = 0.707.
        const float s = 0.5f / std::sqrt(trace);
        rotation->w = 0.25f / s;
        rotation->x = (yaxis.z - zaxis.y) * s;
        rotation->y = (zaxis.x - xaxis.z) * s;
        rotation->z = (xaxis.y - yaxis.x) * s;
    } else if (xaxis.x > yaxis.y && xaxis.x > zaxis.z) {
        // Near a half turn w approaches 0 and cannot be a divisor. The root here is of 4x²
        // instead, and the next two branches do likewise for y and z.
        const float s = 0.5f / std::sqrt(1.0f + xaxis.x - yaxis.y - zaxis.z);
        rotation->w = (yaxis.z - zaxis.y) * s;
        rotation->x = 0.25f / s;
        rotation->y = (xaxis.y + yaxis.x) * s;
        rotation->z = (zaxis.x + xaxis.z) * s;
    } else if (yaxis.y > zaxis.z) {
        const float s = 0.5f / std::sqrt(1.0f + yaxis.y - xaxis.x - zaxis.z);
        rotation->w = (zaxis.x - xaxis.z) * s;
        rotation->x = (xaxis.y + yaxis.x) * s;
        rotation->y = 0.25f / s;
        rotation->z = (zaxis.y + yaxis.z) * s;
    } else {
        const float s = 0.5f / std::sqrt(1.0f + zaxis.z - xaxis.x - yaxis.y);
        rotation->w = (xaxis.y - yaxis.x) * s;
        rotation->x = (zaxis.x + xaxis.z) * s;
        rotation->y = (zaxis.y + yaxis.z) * s;
        rotation->z = 0.25f / s;
    }
    return true;
}

bool Mat4::getScale(Vec3* scale) const {
    // Without a rotation request decompose never reaches its zero-scale check, so this answers
    // true even for a flattened matrix.
    return decompose(scale, nullptr, nullptr);
}

bool Mat4::getRotation(Quaternion* rotation) const {
    return decompose(nullptr, rotation, nullptr);
}

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    createLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z, dst);
}

void Mat4::createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                        float targetZ, float upX, float upY, float upZ, Mat4* dst) {
    const Vec3 eye(eyeX, eyeY, eyeZ);
    Vec3 up(upX, upY, upZ);
    up.normalize();

    Vec3 zaxis;
    // Points from the target back to the eye, so the view looks along negative z. The two
    // positions must differ.
    Vec3::subtract(eye, Vec3(targetX, targetY, targetZ), &zaxis);
    zaxis.normalize();
    Vec3 xaxis;
    // `up` must not be parallel to the view direction, or this product is zero and gives no x
    // axis.
    Vec3::cross(up, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    // Recomputed from the other two axes, so `up` need not be perpendicular to the view.
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    float* d = dst->m;
    // The axes fill rows, not columns: the transpose of a rotation is its inverse, which takes
    // world space to eye space.
    d[0] = xaxis.x;
    d[1] = yaxis.x;
    d[2] = zaxis.x;
    d[3] = 0.0f;
    d[4] = xaxis.y;
    d[5] = yaxis.y;
    d[6] = zaxis.y;
    d[7] = 0.0f;
    d[8] = xaxis.z;
    d[9] = yaxis.z;
    d[10] = zaxis.z;
    d[11] = 0.0f;
    // Moves the eye to the origin. With the eye at (0, 0, 5) looking at the origin, element 14 is
    // -5, so the target lands at z = -5.
    d[12] = -Vec3::dot(xaxis, eye);
    d[13] = -Vec3::dot(yaxis, eye);
    d[14] = -Vec3::dot(zaxis, eye);
    d[15] = 1.0f;
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar,
                             Mat4* dst) {
    const float theta = fieldOfView * kRadiansPerDegree * 0.5f;
    // A zero angle would divide by a zero tangent. This return leaves `dst` as it was, not
    // cleared.
    if (std::fabs(std::fmod(theta, kHalfPi)) < 1e-6f) return;
    const float f = 1.0f / std::tan(theta);
    const float k = 1.0f / (zFar - zNear);

    std::memset(dst->m, 0, sizeof(dst->m));
    dst->m[0] = f / aspectRatio;
    dst->m[5] = f;
    // With near 1 and far 101 both depth terms are -1.01: z = -1 gives 0, and z = -101 gives 101,
    // which divided by w = 101 is 1.
    dst->m[10] = -zFar * k;
    dst->m[11] = -1.0f;
    dst->m[14] = -zFar * zNear * k;
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top,
                                       float zNear, float zFar, Mat4* dst) {
    std::memset(dst->m, 0, sizeof(dst->m));
    // Opposite edges must differ, as must the near and far planes. For left 0 and right 200 the
    // scale is 0.01 and the offset -1, so x runs from -1 to 1.
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (bottom + top) / (bottom - top);
    dst->m[10] = 1.0f / (zNear - zFar);
    dst->m[14] = zNear / (zNear - zFar);
    dst->m[15] = 1.0f;
}

// Expects a unit quaternion, since nothing is normalized here; another length would distort the
// axes. For a quarter turn about z, zz2 and wz2 are both 1, so the x axis becomes (0, 1, 0).
void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    const float x2 = q.x + q.x;
    const float y2 = q.y + q.y;
    const float z2 = q.z + q.z;

    const float xx2 = q.x * x2;
    const float yy2 = q.y * y2;
    const float zz2 = q.z * z2;
    const float xy2 = q.x * y2;
    const float xz2 = q.x * z2;
    const float yz2 = q.y * z2;
    const float wx2 = q.w * x2;
    const float wy2 = q.w * y2;
    const float wz2 = q.w * z2;

    float* d = dst->m;
    d[0] = 1.0f - yy2 - zz2;
    d[1] = xy2 + wz2;
    d[2] = xz2 - wy2;
    d[3] = 0.0f;
    d[4] = xy2 - wz2;
    d[5] = 1.0f - xx2 - zz2;
    d[6] = yz2 + wx2;
    d[7] = 0.0f;
    d[8] = xz2 + wy2;
    d[9] = yz2 - wx2;
    d[10] = 1.0f - xx2 - yy2;
    d[11] = 0.0f;
    d[12] = 0.0f;
    d[13] = 0.0f;
    d[14] = 0.0f;
    d[15] = 1.0f;
}

// Replaces the whole of `dst`; to add a translation to an existing transform, multiply by the
// result.
void Mat4::createTranslation(float x, float y, float z, Mat4* dst) {
    *dst = IDENTITY;
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

}  // namespace engine
