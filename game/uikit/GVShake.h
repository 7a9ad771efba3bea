#pragma once

#include "engine/2d/ActionInterval.h"

// Jitters its target by a fresh random offset every frame, keeping any other
// movement of the target: each frame takes the previous offset away before
// adding the new one, and the stop takes the last one away. Creating a shake
// vibrates the device.
class GVShake : public engine::ActionInterval {
public:
    // The vibration's system sound.
    static constexpr uint32_t kVibrateSound = 0xFFF;

    // Strengths are the largest offsets, in points. Autoreleased.
    static GVShake* create(float duration, float strengthX, float strengthY);
    ~GVShake() override = default;

    GVShake* clone() const override;
    GVShake* reverse() const override { return nullptr; }
    void stop() override;
    void update(float time) override;

private:
    GVShake() = default;

    float lastOffsetX_ = 0;
    float lastOffsetY_ = 0;
    float strengthX_ = 0;
    float strengthY_ = 0;
};
