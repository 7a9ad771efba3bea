#pragma once

#include <vector>

#include "engine/2d/ActionInterval.h"
#include "game/uikit/GVFrameCallbackMap.h"

class GVNodeAnimatedByLayers;

// Plays one animation of a layered node with frame callbacks. Every layer
// follows the first layer's timing; frames passed over in one step are all
// shown in order and all their callbacks run.
class GVAnimateByLayers : public engine::ActionInterval {
public:
    // Autoreleased, before one of the initialisers below.
    static GVAnimateByLayers* create();
    ~GVAnimateByLayers() override;

    GVAnimateByLayers* clone() const override { return nullptr; }
    GVAnimateByLayers* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    virtual bool init() { return true; }
    virtual GVNodeAnimatedByLayers* getNode() const { return node_; }
    virtual void setNode(GVNodeAnimatedByLayers* node);

    // An animation index the node lacks gives an action of duration 0 that
    // shows nothing (logged).
    bool initWithAnimationIndex(int animationIndex, GVNodeAnimatedByLayers* node);
    // Adds the callbacks (an entry already present for a frame stays), then
    // initialises as initWithAnimationIndex.
    bool initWithCallbacks(int animationIndex, GVNodeAnimatedByLayers* node,
                           const GVFrameCallbackMap& callbacks);

    const std::vector<float>& getSplitTimes() const { return splitTimes_; }
    int getAnimationIndex() const { return animationIndex_; }

protected:
    GVAnimateByLayers() = default;

private:
    std::vector<float> splitTimes_;
    int nextFrame_ = 0;
    GVNodeAnimatedByLayers* node_ = nullptr;  // retained
    int animationIndex_ = -1;
    int frameCount_ = 0;
    GVFrameCallbackMap callbacks_;
};
