#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "game/uikit/GVFrameCallbackMap.h"

class GVNodeAnimatedByLayers;

// Plays one set of a layered body: all layer sprites step through their
// frames together, timed by the first layer's animation. Made with the
// constructor, `init` and autorelease, then set up with `initWithSet` or
// `initWithSetAndCallbacks`. It cannot be cloned or reversed.
class GVAnimateByLayers : public engine::ActionInterval {
public:
    GVAnimateByLayers() = default;
    ~GVAnimateByLayers() override;

    virtual bool init() { return true; }
    // False (and the action left empty) for a set the body lacks.
    bool initWithSet(int32_t setIndex, GVNodeAnimatedByLayers* body);
    // Keeps a callback already set for a frame.
    bool initWithSetAndCallbacks(int32_t setIndex, GVNodeAnimatedByLayers* body,
                                 const GVFrameCallbackMap& callbacks);

    GVNodeAnimatedByLayers* getNode() const { return node_; }
    void setNode(GVNodeAnimatedByLayers* node);
    int32_t getSetIndex() const { return setIndex_; }

    GVAnimateByLayers* clone() const override { return nullptr; }
    GVAnimateByLayers* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    std::vector<float> splitTimes_;
    int32_t nextFrame_ = 0;
    GVNodeAnimatedByLayers* node_ = nullptr;  // retained
    int32_t setIndex_ = 0;
    int32_t frameCount_ = 0;
    GVFrameCallbackMap callbacks_;
};
