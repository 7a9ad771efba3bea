/*
 * Shows the frames of a layered node one after another and calls the function registered for each.
 * Initialising turns the first layer's frame delays into start times between 0 and 1; update()
 * walks that table with `nextFrame_`, which startWithTarget() rewinds so the action can run again.
 * The animated node is held separately from the action's target, and it is the target that
 * callbacks receive.
 */
#include "game/uikit/GVAnimateByLayers.h"

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/base/Log.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"

GVAnimateByLayers::~GVAnimateByLayers() {
    if (node_) node_->release();
}

bool GVAnimateByLayers::initWithSet(int32_t setIndex, GVNodeAnimatedByLayers* body) {
    const GVNodeAnimatedByLayers::LayerSet* set = body ? body->getSet(setIndex) : nullptr;
    if (set == nullptr || set->empty() || set->front() == nullptr) {
        engine::log("GVAnimateByLayers: the body has no animation set %d", setIndex);
        return false;
    }
    const engine::Animation* timing = set->front();
    initWithDuration(timing->getDuration());
    nextFrame_ = 0;
    setIndex_ = setIndex;
    frameCount_ = static_cast<int32_t>(timing->getFrames().size());
    setNode(body);
    splitTimes_.clear();
    const float total = timing->getTotalDelayUnits();
    float units = 0.0f;
    for (const engine::AnimationFrame* frame : timing->getFrames()) {
        // Each entry is where a frame starts: delays of 1, 1 and 2 units give 0, 0.25 and 0.5. A
        // total of 0 puts every start at 0, so the first update shows them all.
        splitTimes_.push_back(total > 0.0f ? units / total : 0.0f);
        units += frame->getDelayUnits();
    }
    return true;
}

bool GVAnimateByLayers::initWithSetAndCallbacks(int32_t setIndex, GVNodeAnimatedByLayers* body,
                                                const GVFrameCallbackMap& callbacks) {
    callbacks_.insert(callbacks.begin(), callbacks.end());
    return initWithSet(setIndex, body);
}

void GVAnimateByLayers::setNode(GVNodeAnimatedByLayers* node) {
    if (node == node_) return;
    // The new node is retained before the old one is released, in case that release would
    // otherwise free the new one too.
    if (node) node->retain();
    if (node_) node_->release();
    node_ = node;
}

void GVAnimateByLayers::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    nextFrame_ = 0;
}

void GVAnimateByLayers::update(float t) {
    if (node_ == nullptr) return;
    for (int32_t i = nextFrame_; i < frameCount_; ++i) {
        if (t < splitTimes_[static_cast<size_t>(i)]) break;
        node_->showFrame(i, setIndex_);
        // Advanced before the callback runs, so an update made from inside it would not show this
        // frame again.
        nextFrame_ = i + 1;
        const auto found = callbacks_.find(i);
        if (found != callbacks_.end() && found->second) found->second(getTarget(), i);
    }
}
