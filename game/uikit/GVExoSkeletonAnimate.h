#pragma once

#include <string>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "game/uikit/GVFrameCallbackMap.h"

class GVExoSkeletonNode;

// Plays one named animation of a skeleton node: shows each frame when its
// start time comes and calls the frame's callback, also for frames passed
// over in one step. It can start at a random frame (only the first pass)
// and play backwards. An animation the skeleton lacks gives an action of
// duration 0 that shows nothing.
class GVExoSkeletonAnimate : public engine::ActionInterval {
public:
    // Autoreleased, before one of the initialisers below.
    static GVExoSkeletonAnimate* create();
    ~GVExoSkeletonAnimate() override;

    GVExoSkeletonAnimate* clone() const override { return nullptr; }
    GVExoSkeletonAnimate* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    virtual bool init() { return true; }
    virtual GVExoSkeletonNode* getExoSkeletonNode() const { return node_; }
    virtual void setExoSkeletonNode(GVExoSkeletonNode* node);

    bool initWithAnimation(const std::string& name, GVExoSkeletonNode* node, bool randomStart);
    // Adds the callbacks (an entry already present for a frame stays), then
    // initialises as initWithAnimation.
    bool initWithCallbacks(const std::string& name, GVExoSkeletonNode* node,
                           const GVFrameCallbackMap& callbacks, bool randomStart);

    const std::vector<float>& getSplitTimes() const { return splitTimes_; }
    int getAnimationIndex() const { return animationIndex_; }
    int getFrameCount() const { return frameCount_; }
    int getStartFrame() const { return startFrame_; }
    bool isReversed() const { return reversed_; }

protected:
    GVExoSkeletonAnimate() = default;

private:
    std::vector<float> splitTimes_;
    int nextFrame_ = 0;
    GVExoSkeletonNode* node_ = nullptr;  // retained
    int animationIndex_ = -1;
    int frameCount_ = 0;
    GVFrameCallbackMap callbacks_;
    int startFrame_ = 0;
    bool reversed_ = false;
    float startElapsed_ = 0.0f;
};
