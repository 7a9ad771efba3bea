/*
 * Shades a colour layer by giving each of its four corners its own mix of a start and an end
 * colour, which the rasterizer then blends across the triangles. The start colour is the node's
 * displayed colour, while the end colour, both opacities and the direction are kept here. Changes
 * to any of them end in updateColor, and the inherited draw uploads the result.
 */
#include "engine/2d/LayerGradient.h"

#include <cmath>
#include <new>

#include "engine/base/Director.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/StringUtils.h"

namespace engine {

namespace {

struct LayerGradientMaker : LayerGradient {};

}  // namespace

LayerGradient* LayerGradient::create() {
    return initAndAutorelease<LayerGradient>(new (std::nothrow) LayerGradientMaker());
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return initAndAutorelease<LayerGradient>(
        new (std::nothrow) LayerGradientMaker(),
        [&](LayerGradient* layer) { return layer->initWithColor(start, end, Vec2(0.0f, -1.0f)); });
}

LayerGradient::LayerGradient() = default;
LayerGradient::~LayerGradient() = default;

std::string LayerGradient::getDescription() const {
    return StringUtils::format("<LayerGradient | Tag = %d>", tag_);
}

bool LayerGradient::init() {
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255), Vec2(0.0f, -1.0f));
}

// The fields are stored first because the base call runs updateColor, which reads them. The node
// gets alpha 255 since startOpacity_ already carries start.a: an alpha of 128 counted twice would
// give about 0.25 instead of 0.5.
bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    endColor_ = Color3B(end.r, end.g, end.b);
    startOpacity_ = start.a;
    endOpacity_ = end.a;
    alongVector_ = vector;
    compressedInterpolation_ = true;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setStartColor(const Color3B& color) {
    // Node::setColor reaches updateColor through the colour cascade, so no separate call is
    // needed.
    setColor(color);
}

void LayerGradient::setEndColor(const Color3B& color) {
    endColor_ = color;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector) {
    alongVector_ = vector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed) {
    compressedInterpolation_ = compressed;
    updateColor();
}

void LayerGradient::updateColor() {
    LayerColor::updateColor();

    const float length =
        std::sqrt(alongVector_.x * alongVector_.x + alongVector_.y * alongVector_.y);
    // Leaves the flat colour from the base call in place and avoids dividing by zero below.
    if (length == 0.0f) return;

    constexpr float c = 1.4142135f;
    constexpr float d = 2.828427f;
    Vec2 u(alongVector_.x / length, alongVector_.y / length);
    if (compressedInterpolation_) {
        // Stretch so that |ux| + |uy| = sqrt(2): axis-aligned vectors then
        // reach the pure colours at the edges.
        const float h = c / (std::fabs(u.x) + std::fabs(u.y));
        u = Vec2(u.x * h, u.y * h);
    }

    const float opacity = displayedOpacity_ / 255.0f;
    const Color4F start(displayedColor_.r / 255.0f, displayedColor_.g / 255.0f,
                        displayedColor_.b / 255.0f, opacity * startOpacity_ / 255.0f);
    const Color4F end(endColor_.r / 255.0f, endColor_.g / 255.0f, endColor_.b / 255.0f,
                      opacity * endOpacity_ / 255.0f);
    // A factor of 1 is the pure start colour, 0 the pure end colour. For (0, -1) compressed, u.y
    // is -1.414, giving 1 at the top and 0 at the bottom; uncompressed they are about 0.854 and
    // 0.146.
    const float factors[4] = {
        (c + u.x + u.y) / d,  // bottom-left
        (c - u.x + u.y) / d,  // bottom-right
        (c + u.x - u.y) / d,  // top-left
        (c - u.x - u.y) / d,  // top-right
    };
    for (int i = 0; i < 4; ++i) {
        const float f = factors[i];
        vertices_[i].color = Color4F(end.r + (start.r - end.r) * f, end.g + (start.g - end.g) * f,
                                     end.b + (start.b - end.b) * f, end.a + (start.a - end.a) * f);
    }
}

}  // namespace engine
