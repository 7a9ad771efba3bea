#pragma once

#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "game/uikit/focus/GVFocusW.h"

// The engine's slider with a value range over its 0..100 percent, a step for
// keyboard and controller adjustment, and optional progress-bar images for
// the released and pressed states. Reachable by the focus system.
class GVSlider : public engine::ui::Slider, public GVFocusW {
public:
    // Autoreleased; null when init fails.
    static GVSlider* create();

    ~GVSlider() override;

    std::string getDescription() const override { return "GVSlider"; }

    // The first two elements: the values at 0 and at 100 percent.
    void setRange(const std::vector<float>& range);
    float getValue() const;
    // Clamped to the range, then truncated to a whole percent. An empty
    // range (minimum equal to maximum) gives 0 percent.
    void setValue(float value);
    // Sprite-frame names; empty keeps the current progress-bar image.
    void setCustomTextures(const std::string& released, const std::string& pressed);
    void setStep(int step) { step_ = step; }
    int getStep() const { return step_; }
    // One step up or down, then a percentage-change report even when the
    // percent did not move.
    void increase();
    void decrease();

protected:
    GVSlider() = default;

    void showNormalState() override;
    void showPressedState() override;

private:
    float minimum_ = 0;
    float maximum_ = 100;
    int32_t step_ = 5;
    std::string releasedBarImage_;
    std::string pressedBarImage_;
};
