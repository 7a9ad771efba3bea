#pragma once

#include "engine/2d/Sprite.h"

namespace engine {
class LayerColor;
}

// The bar that fills above a tower while the player presses and holds it
// to move it. It fades in once per press and can be hidden at once or with
// a short fade.
class RelocationChargeBar : public engine::Sprite {
public:
    static constexpr float kWidth = 60.0f;
    static constexpr float kHeight = 8.0f;

    // Autoreleased and hidden; null when init fails.
    static RelocationChargeBar* create();
    bool init() override;

    // A 0.2 s fade-in, only when the bar is not shown already.
    void show();
    // At once with `immediately`, else a 0.066 s fade-out.
    void hide(bool immediately);
    // The filled share, clamped to [0, 1].
    void setProgress(float fraction);
    float getProgress() const { return progress_; }
    bool isShown() const { return shown_; }

protected:
    RelocationChargeBar() = default;

private:
    engine::LayerColor* fill_ = nullptr;  // a child
    float progress_ = 0.0f;
    bool shown_ = false;
};
