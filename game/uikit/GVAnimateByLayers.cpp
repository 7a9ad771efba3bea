#include "game/uikit/GVAnimateByLayers.h"

#include <algorithm>
#include <new>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/uikit/GVNodeAnimatedByLayers.h"

GVAnimateByLayers* GVAnimateByLayers::create() {
    return engine::initAndAutorelease(new (std::nothrow) GVAnimateByLayers());
}

GVAnimateByLayers::~GVAnimateByLayers() {
    if (node_ != nullptr) node_->release();
}

void GVAnimateByLayers::setNode(GVNodeAnimatedByLayers* node) {
    if (node == node_) return;
    if (node != nullptr) node->retain();
    if (node_ != nullptr) node_->release();
    node_ = node;
}

bool GVAnimateByLayers::initWithCallbacks(int animationIndex, GVNodeAnimatedByLayers* node,
                                          const GVFrameCallbackMap& callbacks) {
    for (const auto& [frame, callback] : callbacks) callbacks_.emplace(frame, callback);
    return initWithAnimationIndex(animationIndex, node);
}

bool GVAnimateByLayers::initWithAnimationIndex(int animationIndex, GVNodeAnimatedByLayers* node) {
    const engine::Animation* first = nullptr;
    if (node != nullptr && animationIndex >= 0 &&
        size_t(animationIndex) < node->getAnimations().size() &&
        !node->getAnimations()[size_t(animationIndex)].empty()) {
        first = node->getAnimations()[size_t(animationIndex)].front();
    }
    if (first == nullptr) {
        engine::log("GVAnimateByLayers: no animation %d; the action does nothing", animationIndex);
    }
    const float duration = first != nullptr ? first->getDuration() : 0.0f;
    initWithDuration(duration);
    nextFrame_ = 0;
    animationIndex_ = animationIndex;
    frameCount_ = first != nullptr ? int(first->getFrames().size()) : 0;
    setNode(node);

    splitTimes_.clear();
    if (first == nullptr) return true;
    const float units = first->getTotalDelayUnits();
    float before = 0.0f;
    for (const engine::AnimationFrame* frame : first->getFrames()) {
        // (D / U x S) / D, which is S / U.
        splitTimes_.push_back(duration > 0.0f ? (duration / units * before) / duration : 0.0f);
        before += frame->getDelayUnits();
    }
    return true;
}

void GVAnimateByLayers::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    nextFrame_ = 0;
}

void GVAnimateByLayers::update(float t) {
    const int count = std::min(frameCount_, int(splitTimes_.size()));
    for (int i = nextFrame_; i < count; ++i) {
        if (t < splitTimes_[size_t(i)]) break;
        if (node_ != nullptr) node_->showFrame(i, animationIndex_);
        nextFrame_ = i + 1;
        auto it = callbacks_.find(i);
        if (it != callbacks_.end() && it->second) it->second(target_, i);
    }
}
