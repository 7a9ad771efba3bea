#pragma once

#include "engine/2d/ActionInterval.h"

// Flashes its target by animating the "amount" uniform of the
// "colorMix.frag" shader (mixing towards the "color" uniform, white) from
// one amount to another. Installs the shader on the target when it starts.
// Not copyable or reversible.
class GVActionBrightness : public engine::ActionInterval {
public:
    static constexpr const char* kShaderFile = "shaders/colorMix.frag";

    static GVActionBrightness* create(float fromAmount, float toAmount, float duration);
    ~GVActionBrightness() override = default;

    GVActionBrightness* clone() const override { return nullptr; }
    GVActionBrightness* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    GVActionBrightness(float fromAmount, float toAmount) : from_(fromAmount), to_(toAmount) {}

    float from_;
    float to_;
    engine::Node* gameObject_ = nullptr;  // the target, while it is a game object
};
