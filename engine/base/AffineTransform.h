#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// A 2D affine map: a point (x, y) goes to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};

// The smallest upright rectangle holding the four transformed corners.
Rect AffineTransformApplyToRect(const Rect& rect, const AffineTransform& t);
// Applies t1 first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// The determinant is not checked: a singular transform gives infinities.
AffineTransform AffineTransformInvert(const AffineTransform& t);
// The 2D part of a column-major 4x4 matrix (16 floats).
void AffineTransformFromMat4(const float* m, AffineTransform* t);

}  // namespace engine
