#include "game/uikit/GVExoSkeletonAnimate.h"

#include <algorithm>
#include <new>

#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

GVExoSkeletonAnimate* GVExoSkeletonAnimate::create() {
    return engine::initAndAutorelease(new (std::nothrow) GVExoSkeletonAnimate());
}

GVExoSkeletonAnimate::~GVExoSkeletonAnimate() {
    if (node_ != nullptr) node_->release();
}

void GVExoSkeletonAnimate::setExoSkeletonNode(GVExoSkeletonNode* node) {
    if (node == node_) return;
    if (node != nullptr) node->retain();
    if (node_ != nullptr) node_->release();
    node_ = node;
}

bool GVExoSkeletonAnimate::initWithCallbacks(const std::string& name, GVExoSkeletonNode* node,
                                             const GVFrameCallbackMap& callbacks,
                                             bool randomStart) {
    for (const auto& [frame, callback] : callbacks) callbacks_.emplace(frame, callback);
    return initWithAnimation(name, node, randomStart);
}

bool GVExoSkeletonAnimate::initWithAnimation(const std::string& name, GVExoSkeletonNode* node,
                                             bool randomStart) {
    const GVExoSkeletonData* data = node != nullptr ? node->getData() : nullptr;
    animationIndex_ = data != nullptr ? data->findAnimationIndex(name) : -1;
    const GVExoSkeletonAnimation* animation = nullptr;
    if (animationIndex_ >= 0) {
        animation = data->getAsset()->getAnimations()[size_t(animationIndex_)];
    } else {
        engine::log("GVExoSkeletonAnimate: no animation \"%s\"; the action does nothing",
                    name.c_str());
    }
    const float duration = animation != nullptr ? animation->totalDuration : 0.0f;
    const int count = animation != nullptr ? int(animation->frames.size()) : 0;

    startFrame_ = randomStart && count > 0 ? GVUtils::randomInt(0, count - 1) : 0;
    initWithDuration(duration);
    nextFrame_ = startFrame_;
    frameCount_ = count;
    setExoSkeletonNode(node);

    splitTimes_.clear();
    startElapsed_ = 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        splitTimes_.push_back(duration > 0.0f ? sum / duration : 0.0f);
        if (i == startFrame_) startElapsed_ = sum;
        sum += animation->frames[size_t(i)]->duration;
    }
    return true;
}

GVExoSkeletonAnimate* GVExoSkeletonAnimate::reverse() const {
    std::string name;
    if (node_ != nullptr && node_->getData() != nullptr && animationIndex_ >= 0) {
        name = node_->getData()->getAsset()->getAnimations()[size_t(animationIndex_)]->name;
    }
    GVExoSkeletonAnimate* reversed = create();
    if (reversed == nullptr) return nullptr;
    reversed->callbacks_ = callbacks_;
    reversed->initWithAnimation(name, node_, startFrame_ != 0);
    reversed->reversed_ = true;
    return reversed;
}

void GVExoSkeletonAnimate::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    nextFrame_ = startFrame_;
    if (startFrame_ > 0) {
        firstTick_ = false;
        elapsed_ = startElapsed_;
    }
    // A restart (a repeat, for one) plays from the first frame.
    startFrame_ = 0;
}

void GVExoSkeletonAnimate::update(float t) {
    GVExoSkeletonNode* node = getExoSkeletonNode();
    const int count = std::min(frameCount_, int(splitTimes_.size()));
    for (int i = nextFrame_; i < count; ++i) {
        const int frame = reversed_ ? count - 1 - i : i;
        if (t < splitTimes_[size_t(i)]) break;
        if (node != nullptr) node->showFrame(frame, animationIndex_);
        nextFrame_ = i + 1;
        auto it = callbacks_.find(frame);
        if (it != callbacks_.end() && it->second) it->second(target_, frame);
    }
}
