#pragma once

#include "engine/2d/Sprite.h"

class GVGameObject;

// The bar that fills above a tower while the player holds it to move it.
// It fades in once per hold; when full it shines and fades away. The tower
// drives it (`show`, `setProgress`, `hide`).
class RelocationChargeBar : public engine::Sprite {
public:
    // Autoreleased and transparent; null when init fails.
    static RelocationChargeBar* create();
    bool init() override;

    virtual bool isShown() const { return shown_; }
    virtual void setShown(bool shown) { shown_ = shown; }

    // A 0.2 s fade-in, only when the bar is not shown already.
    void show();
    // Emptied; transparent at once with `immediately`, else after a 0.066 s
    // fade-out. Nothing when not shown.
    void hide(bool immediately);
    // The filled share, clamped to [0, 1]. A full bar shines, then hides.
    void setProgress(float fraction);
    float getProgress() const { return progress_; }
    engine::Sprite* getFill() const { return fill_; }
    GVGameObject* getShine() const { return shine_; }

protected:
    RelocationChargeBar() = default;

private:
    bool shown_ = false;
    engine::Sprite* fill_ = nullptr;  // a child
    GVGameObject* shine_ = nullptr;   // a child
    float progress_ = 0.0f;
};
