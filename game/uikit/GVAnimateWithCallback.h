#pragma once

#include "engine/2d/Animate.h"
#include "game/uikit/GVFrameCallbackMap.h"

// The engine's frame animation of one sprite with a callback per frame
// index, run each time the frame is shown (once per loop). The sprite's
// blending is left as the new frame sets it.
class GVAnimateWithCallback : public engine::Animate {
public:
    // Null (logged) when `animation` is null.
    static GVAnimateWithCallback* create(engine::Animation* animation,
                                         const GVFrameCallbackMap& callbacks);
    ~GVAnimateWithCallback() override = default;

    void update(float t) override;
    virtual bool initWithAnimationAndCallbacks(engine::Animation* animation,
                                               const GVFrameCallbackMap& callbacks);

protected:
    GVAnimateWithCallback() = default;

private:
    GVFrameCallbackMap callbacks_;
};
