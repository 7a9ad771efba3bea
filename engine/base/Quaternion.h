#pragma once

namespace engine {

class Mat4;

// A rotation as a unit quaternion (x, y, z imaginary, w real).
class Quaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The identity rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    // Scales to unit length; squared length exactly 1 or length below 1e-6
    // leaves it as it is.
    void normalize();

    // The rotation part of `m` (see Mat4::getRotation).
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);
};

}  // namespace engine
