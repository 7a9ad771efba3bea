/*
 * Runs the base animation and calls the function mapped to a frame index once that frame's start
 * time is reached. Start times are fractions of one loop, so update() first converts overall
 * progress to progress within the current loop; `nextFrame_` marks the first frame whose call is
 * still due there.
 */
#include "game/uikit/GVAnimateWithCallback.h"

#include <cmath>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"

GVAnimateWithCallback* GVAnimateWithCallback::create(engine::Animation* animation,
                                                     const GVFrameCallbackMap& callbacks) {
    if (animation == nullptr) return nullptr;
    auto* action = new GVAnimateWithCallback();
    if (!action->initWithAnimationAndCallbacks(animation, callbacks)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool GVAnimateWithCallback::initWithAnimationAndCallbacks(engine::Animation* animation,
                                                          const GVFrameCallbackMap& callbacks) {
    if (!initWithAnimation(animation)) return false;
    callbacks_ = callbacks;
    splitTimes_.clear();
    const float total = animation->getTotalDelayUnits();
    float units = 0.0f;
    for (const engine::AnimationFrame* frame : animation->getFrames()) {
        splitTimes_.push_back(total > 0.0f ? units / total : 0.0f);
        units += frame->getDelayUnits();
    }
    return true;
}

GVAnimateWithCallback* GVAnimateWithCallback::clone() const {
    // The copy is built afresh from the animation, so it has the callbacks but none of the
    // progress.
    return create(getAnimation(), callbacks_);
}

void GVAnimateWithCallback::startWithTarget(engine::Node* target) {
    engine::Animate::startWithTarget(target);
    nextFrame_ = 0;
    executedLoops_ = 0;
}

void GVAnimateWithCallback::update(float t) {
    // The base goes first, so callbacks run after it has handled this step.
    engine::Animate::update(t);
    // With 3 loops, t = 0.5 becomes 1.5: loop 1, position 0.5. t = 1 is left alone, since fmod
    // would turn it into 0 and the calls still due for the last frames would be lost.
    if (t < 1.0f) {
        t *= float(getAnimation()->getLoops());
        const auto loop = static_cast<uint32_t>(t);
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            ++executedLoops_;
        }
        t = std::fmod(t, 1.0f);
    }
    engine::Node* target = getTarget();
    for (size_t i = nextFrame_; i < splitTimes_.size(); ++i) {
        if (splitTimes_[i] > t) break;
        nextFrame_ = i + 1;
        const auto found = callbacks_.find(static_cast<int32_t>(i));
        if (found != callbacks_.end() && found->second) {
            found->second(target, static_cast<int32_t>(i));
        }
    }
}
