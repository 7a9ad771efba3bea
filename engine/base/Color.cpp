#include "engine/base/Color.h"

#include <cmath>

namespace engine {

namespace {

// Truncates channel * 255 toward zero and keeps the low eight bits. Values
// far outside any sensible range are clamped first so the cast to an integer
// stays defined.
uint8_t toByte(float channel) {
    double v = std::trunc(static_cast<double>(channel * 255.0f));
    if (std::isnan(v)) return 0;
    if (v > 2147483647.0) v = 2147483647.0;
    if (v < -2147483648.0) v = -2147483648.0;
    return static_cast<uint8_t>(static_cast<int32_t>(v) & 0xFF);
}

float toFloat(uint8_t channel) {
    return channel / 255.0f;
}

}  // namespace

Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}

Color3B::Color3B(const Color4F& color)
    : r(toByte(color.r)), g(toByte(color.g)), b(toByte(color.b)) {}

Color4B::Color4B(const Color4F& color)
    : r(toByte(color.r)), g(toByte(color.g)), b(toByte(color.b)), a(toByte(color.a)) {}

bool Color4B::operator!=(const Color4F& o) const {
    return r != toByte(o.r) || g != toByte(o.g) || b != toByte(o.b) || a != toByte(o.a);
}

Color4F::Color4F(const Color3B& color, float alpha)
    : r(toFloat(color.r)), g(toFloat(color.g)), b(toFloat(color.b)), a(alpha) {}

Color4F::Color4F(const Color4B& color)
    : r(toFloat(color.r)), g(toFloat(color.g)), b(toFloat(color.b)), a(toFloat(color.a)) {}

bool Color4F::operator!=(const Color4B& o) const {
    return r != toFloat(o.r) || g != toFloat(o.g) || b != toFloat(o.b) || a != toFloat(o.a);
}

}  // namespace engine
