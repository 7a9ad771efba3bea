/*
 * Scales quaternions to unit length and leaves the conversion from a matrix to Mat4.
 */
#include "engine/base/Quaternion.h"

#include <cmath>

#include "engine/base/Mat4.h"

namespace engine {

void Quaternion::normalize() {
    float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < 1e-6f) return;
    // For (0, 0, 3, 4) the length is 5 and the factor 0.2.
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
    w *= n;
}

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst) {
    m.getRotation(dst);
}

}  // namespace engine
