/*
 * Turns an animation's frame durations into a timeline of fractions and shows each frame on the
 * skeletal node when the action's progress reaches it. setup resolves the name, builds the
 * timeline and retains the node; startWithTarget rewinds it, and update walks it forwards. Until
 * setup has succeeded, update does nothing.
 */
#include "game/uikit/GVExoSkeletonAnimate.h"

#include "engine/base/Log.h"
#include "game/uikit/GVExoSkeletonData.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

GVExoSkeletonAnimate::~GVExoSkeletonAnimate() {
    if (node_) node_->release();
}

bool GVExoSkeletonAnimate::setup(const std::string& animation, GVExoSkeletonNode* node,
                                 bool startAtRandomFrame) {
    const int32_t index = node ? node->getData()->findAnimationIndex(animation) : -1;
    if (index < 0) {
        engine::log("GVExoSkeletonAnimate: no skeletal animation \"%s\"", animation.c_str());
        return false;
    }
    const std::vector<float> durations = node->getData()->getFrameDurations(index);
    const int32_t count = static_cast<int32_t>(durations.size());
    startFrame_ = startAtRandomFrame && count > 1 ? GVUtils::randomInt(0, count - 1) : 0;
    float total = 0.0f;
    for (float duration : durations) total += duration;
    splitTimes_.clear();
    float elapsed = 0.0f;
    for (int32_t step = 0; step < count; ++step) {
        // Durations 0.1, 0.3 and 0.1 give splits 0, 0.2 and 0.8; started at frame 1, the order is
        // 0.3, 0.1, 0.1 and the splits 0, 0.6 and 0.8.
        splitTimes_.push_back(total > 0.0f ? elapsed / total : 0.0f);
        elapsed += durations[static_cast<size_t>((startFrame_ + step) % count)];
    }
    initWithDuration(total);
    node->retain();
    if (node_) node_->release();
    node_ = node;
    animationIndex_ = index;
    return true;
}

bool GVExoSkeletonAnimate::setupWithCallbacks(const std::string& animation, GVExoSkeletonNode* node,
                                              const GVFrameCallbackMap& callbacks) {
    callbacks_ = callbacks;
    return setup(animation, node, false);
}

void GVExoSkeletonAnimate::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    nextStep_ = 0;
}

void GVExoSkeletonAnimate::update(float t) {
    if (node_ == nullptr) return;
    const size_t count = splitTimes_.size();
    // A long tick can pass several splits. Each passed step is still shown in order, so its
    // callback is not skipped.
    for (size_t step = nextStep_; step < count; ++step) {
        if (t < splitTimes_[step]) break;
        const auto frame = static_cast<int32_t>((size_t(startFrame_) + step) % count);
        node_->showFrame(frame, animationIndex_);
        // Moved on before the callback runs, so this step is already counted as done.
        nextStep_ = step + 1;
        const auto found = callbacks_.find(frame);
        if (found != callbacks_.end() && found->second) found->second(getTarget(), frame);
    }
}
