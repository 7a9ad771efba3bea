/*
 * Computes blends, products and transforms on raw float arrays, indexed column by column so that
 * the element at (row, col) sits at col * 4 + row.
 */
#include "engine/base/MathUtil.h"

namespace engine::MathUtil {

float lerp(float from, float to, float alpha) {
    return from * (1.0f - alpha) + to * alpha;
}

void multiplyMatrix(const float* m, float scalar, float* dst) {
    for (int i = 0; i < 16; ++i) dst[i] = m[i] * scalar;
}

void multiplyMatrix(const float* m1, const float* m2, float* dst) {
    float product[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Row 1 of column 2 lands in product[9], built from m1[1], m1[5], m1[9], m1[13] and
            // m2[8] to m2[11].
            product[col * 4 + row] = m1[row] * m2[col * 4] + m1[4 + row] * m2[col * 4 + 1] +
                                     m1[8 + row] * m2[col * 4 + 2] + m1[12 + row] * m2[col * 4 + 3];
        }
    }
    for (int i = 0; i < 16; ++i) dst[i] = product[i];
}

void transformVec4(const float* m, const float* v, float* dst) {
    // The four inputs are copied first, so dst may be v itself.
    const float x = v[0], y = v[1], z = v[2], w = v[3];
    for (int row = 0; row < 4; ++row) {
        dst[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w;
    }
}

void transformVec4(const float* m, float x, float y, float z, float w, float* dst) {
    // Stops after row 2, so dst needs room for only three floats.
    for (int row = 0; row < 3; ++row) {
        dst[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w;
    }
}

void crossVec3(const float* a, const float* b, float* dst) {
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    dst[0] = x;
    dst[1] = y;
    dst[2] = z;
}

}  // namespace engine::MathUtil
