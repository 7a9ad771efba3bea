#pragma once

namespace engine {

// A point or direction in the plane. Angles are in radians.
class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    static const Vec2 ZERO;

    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    float length() const;
    float distance(const Vec2& v) const;

    // Scales to unit length. A vector whose squared length is exactly 1, or
    // whose length is below 2e-37, is left as it is (a zero vector stays zero).
    void normalize();
    Vec2 getNormalized() const;

    // True when both coordinates differ by less than FLT_EPSILON.
    bool equals(const Vec2& v) const;

    // Turns this point counter-clockwise about `center` by `angle`.
    void rotate(const Vec2& center, float angle);
    // This point turned counter-clockwise about `pivot`; this point is unchanged.
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;

    // Signed angle from `a` to `b` in (-pi, pi]; exactly 0 below FLT_EPSILON.
    static float angle(const Vec2& a, const Vec2& b);

    // Intersects the line through A and B with the line through C and D. False
    // (S and T untouched) when A equals B, C equals D or the lines are
    // parallel. Otherwise the crossing is A + S * (B - A) = C + T * (D - C);
    // S and T may be null. Segment tests are left to the caller.
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D,
                                float* S = nullptr, float* T = nullptr);

    constexpr Vec2 operator+(const Vec2& v) const { return {x + v.x, y + v.y}; }
    constexpr Vec2 operator-(const Vec2& v) const { return {x - v.x, y - v.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; use equals() for the tolerant one.
    constexpr bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
};

constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};

}  // namespace engine
