#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "game/uikit/GVFrameCallbackMap.h"

class GVExoSkeletonNode;

// Steps a skeletal body through one of its animations, each frame for its
// own duration. Made with the constructor, `init` and autorelease, then
// `setup` or `setupWithCallbacks`. It cannot be cloned or reversed.
class GVExoSkeletonAnimate : public engine::ActionInterval {
public:
    GVExoSkeletonAnimate() = default;
    ~GVExoSkeletonAnimate() override;

    virtual bool init() { return true; }
    // False for an animation the skeleton lacks. With `startAtRandomFrame`
    // the animation plays once round from a random frame.
    bool setup(const std::string& animation, GVExoSkeletonNode* node, bool startAtRandomFrame);
    bool setupWithCallbacks(const std::string& animation, GVExoSkeletonNode* node,
                            const GVFrameCallbackMap& callbacks);

    int32_t getAnimationIndex() const { return animationIndex_; }
    int32_t getStartFrame() const { return startFrame_; }

    GVExoSkeletonAnimate* clone() const override { return nullptr; }
    GVExoSkeletonAnimate* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    GVExoSkeletonNode* node_ = nullptr;  // retained
    int32_t animationIndex_ = -1;
    int32_t startFrame_ = 0;
    // Start of each step of the play as a fraction of the duration.
    std::vector<float> splitTimes_;
    size_t nextStep_ = 0;
    GVFrameCallbackMap callbacks_;
};
