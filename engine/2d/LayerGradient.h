#pragma once

#include <cstdint>
#include <string>

#include "engine/2d/LayerColor.h"

namespace engine {

// A colour layer whose corners shade from a start colour (the node's own
// colour) to an end colour along a direction vector.
class LayerGradient : public LayerColor {
public:
    // Opaque black to opaque black, top to bottom.
    static LayerGradient* create();
    // From `start` at the top to `end` at the bottom.
    static LayerGradient* create(const Color4B& start, const Color4B& end);

    ~LayerGradient() override;

    // "<LayerGradient | Tag = N>".
    std::string getDescription() const override;
    bool init() override;
    void updateColor() override;

    // The alphas become the start and end opacities; the node itself becomes
    // opaque in the start colour.
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);
    using LayerColor::initWithColor;

    void setStartColor(const Color3B& color);
    void setEndColor(const Color3B& color);
    // Direction from the start colour to the end colour; a zero vector shows
    // the start colour everywhere.
    void setVector(const Vec2& vector);
    // When on, axis-aligned vectors reach the pure start and end colours at
    // the edges.
    void setCompressedInterpolation(bool compressed);
    bool isCompressedInterpolation() const { return compressedInterpolation_; }

protected:
    LayerGradient();

    Color3B endColor_ = Color3B::BLACK;
    uint8_t startOpacity_ = 255;
    uint8_t endOpacity_ = 255;
    Vec2 alongVector_{0.0f, -1.0f};
    bool compressedInterpolation_ = true;
};

}  // namespace engine
