#pragma once

#include <vector>

#include "engine/2d/Animate.h"
#include "game/uikit/GVFrameCallbackMap.h"

// An animate action that also calls a function when it shows a frame that
// has one in the map.
class GVAnimateWithCallback : public engine::Animate {
public:
    // Null for a null animation. Autoreleased.
    static GVAnimateWithCallback* create(engine::Animation* animation,
                                         const GVFrameCallbackMap& callbacks);

    bool initWithAnimationAndCallbacks(engine::Animation* animation,
                                       const GVFrameCallbackMap& callbacks);
    GVAnimateWithCallback* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    GVAnimateWithCallback() = default;

    GVFrameCallbackMap callbacks_;
    // The same frame timing the animate action follows, walked in step with
    // it so that every frame it shows gets its call.
    std::vector<float> splitTimes_;
    size_t nextFrame_ = 0;
    uint32_t executedLoops_ = 0;
};
