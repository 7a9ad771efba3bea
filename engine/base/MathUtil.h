#pragma once

// Helpers on raw column-major 4x4 matrices (16 floats) and float vectors.
namespace engine::MathUtil {

// from * (1 - alpha) + to * alpha.
float lerp(float from, float to, float alpha);

// dst = m * scalar, element by element.
void multiplyMatrix(const float* m, float scalar, float* dst);
// dst = m1 x m2. All results are formed before any is stored, so dst may be
// either operand.
void multiplyMatrix(const float* m1, const float* m2, float* dst);

// dst (four floats) = m x v.
void transformVec4(const float* m, const float* v, float* dst);
// dst (three floats) = the x, y, z of m x (x, y, z, w).
void transformVec4(const float* m, float x, float y, float z, float w, float* dst);

// dst = a x b; dst may be either operand.
void crossVec3(const float* a, const float* b, float* dst);

}  // namespace engine::MathUtil
