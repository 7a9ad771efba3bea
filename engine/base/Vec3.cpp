#include "engine/base/Vec3.h"

#include <cmath>

#include "engine/base/MathUtil.h"

namespace engine {

float Vec3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Vec3::normalize() {
    float n = x * x + y * y + z * z;
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < 2e-37f) return;
    n = 1.0f / n;
    x *= n;
    y *= n;
    z *= n;
}

Vec3 Vec3::getNormalized() const {
    Vec3 v(*this);
    v.normalize();
    return v;
}

void Vec3::cross(const Vec3& a, const Vec3& b, Vec3* dst) {
    const float av[3] = {a.x, a.y, a.z};
    const float bv[3] = {b.x, b.y, b.z};
    float out[3];
    MathUtil::crossVec3(av, bv, out);
    dst->x = out[0];
    dst->y = out[1];
    dst->z = out[2];
}

void Vec3::subtract(const Vec3& a, const Vec3& b, Vec3* dst) {
    dst->x = a.x - b.x;
    dst->y = a.y - b.y;
    dst->z = a.z - b.z;
}

}  // namespace engine
