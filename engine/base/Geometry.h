#pragma once

#include <cfloat>
#include <cmath>

#include "engine/base/Vec2.h"

namespace engine {

class Size {
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // x as the width, y as the height.
    constexpr explicit Size(const Vec2& point) : width(point.x), height(point.y) {}

    static const Size ZERO;

    // True when both sides differ by less than FLT_EPSILON.
    // Inline: every sprite frame change compares content sizes.
    bool equals(const Size& other) const {
        return std::fabs(width - other.width) < FLT_EPSILON &&
               std::fabs(height - other.height) < FLT_EPSILON;
    }

    constexpr Size operator+(const Size& s) const { return {width + s.width, height + s.height}; }
    constexpr Size operator-(const Size& s) const { return {width - s.width, height - s.height}; }
    constexpr Size operator*(float a) const { return {width * a, height * a}; }
    constexpr Size operator/(float a) const { return {width / a, height / a}; }
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}

    static const Rect ZERO;

    void setRect(float x, float y, float w, float h) {
        origin = Vec2(x, y);
        size = Size(w, h);
    }

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    // Origins by Vec2::equals, then width and height each within FLT_EPSILON.
    bool equals(const Rect& rect) const;
    // Both edges count as inside.
    bool containsPoint(const Vec2& point) const;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
