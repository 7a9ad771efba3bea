#pragma once

#include "engine/2d/LayerColor.h"
#include "engine/base/Vec2.h"

// Darkens the screen except for a round spot of light, drawn with the
// "spotlight" program. Opening fades the darkness in while the spot shrinks
// from 0.75 to 0.5 of the given size; closing fades it out while the spot
// widens by half, and then the layer removes itself from its parent.
class ShadowLayer : public engine::LayerColor {
public:
    // Light position in design units, origin bottom left; `duration` of the
    // opening in seconds. Autoreleased; null when init fails.
    static ShadowLayer* create(float x, float y, float lightSize, float darkness, float duration);

    ~ShadowLayer() override = default;

    virtual bool init(float x, float y, float lightSize, float darkness, float duration);
    using engine::LayerColor::init;

    // Design units, origin bottom left; sent to the shader next frame.
    void setLightPosition(float x, float y);
    void close(float duration);
    void update(float dt) override;

    float getLightSize() const { return lightSize_; }
    float getDarkness() const { return darkness_; }
    bool isClosing() const { return closing_; }
    // The last position sent to the shader, in frame pixels from the top left.
    const engine::Vec2& getLightPixelPosition() const { return lightPixelPosition_; }

protected:
    ShadowLayer() = default;

private:
    engine::Vec2 lightPixelPosition_;
    float lightSize_ = 0;
    float darkness_ = 0;
    engine::Vec2 darknessPoint_;
    float sizeChange_ = 0;
    float darknessChange_ = 0;
    float elapsed_ = 0;
    float duration_ = 0;
    bool done_ = false;
    bool closing_ = false;
    float scale_ = 0;
    engine::Vec2 lightPosition_;  // x, and y measured down from the window top
};
