#include "engine/base/Vec2.h"

#include <cfloat>
#include <cmath>

namespace engine {

namespace {
constexpr float kMinLength = 2e-37f;
}

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

float Vec2::distance(const Vec2& v) const {
    const float dx = v.x - x;
    const float dy = v.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

void Vec2::normalize() {
    float n = x * x + y * y;
    if (n == 1.0f) return;
    n = std::sqrt(n);
    if (n < kMinLength) return;
    n = 1.0f / n;
    x *= n;
    y *= n;
}

Vec2 Vec2::getNormalized() const {
    Vec2 v(*this);
    v.normalize();
    return v;
}

bool Vec2::equals(const Vec2& v) const {
    return std::fabs(x - v.x) < FLT_EPSILON && std::fabs(y - v.y) < FLT_EPSILON;
}

void Vec2::rotate(const Vec2& center, float angle) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    if (center.x == 0.0f && center.y == 0.0f) {
        const float tx = x * c - y * s;
        y = y * c + x * s;
        x = tx;
    } else {
        const float dx = x - center.x;
        const float dy = y - center.y;
        x = center.x + dx * c - dy * s;
        y = center.y + dy * c + dx * s;
    }
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    Vec2 v(*this);
    v.rotate(pivot, angle);
    return v;
}

float Vec2::angle(const Vec2& a, const Vec2& b) {
    const Vec2 na = a.getNormalized();
    const Vec2 nb = b.getNormalized();
    const float result = std::atan2(na.x * nb.y - na.y * nb.x, na.dot(nb));
    if (std::fabs(result) < FLT_EPSILON) return 0.0f;
    return result;
}

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S,
                           float* T) {
    if (A == B || C == D) return false;
    const float denom = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
    if (denom == 0.0f) return false;
    if (S) *S = ((D.x - C.x) * (A.y - C.y) - (D.y - C.y) * (A.x - C.x)) / denom;
    if (T) *T = ((B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x)) / denom;
    return true;
}

}  // namespace engine
