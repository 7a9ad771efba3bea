#include "game/uikit/GVAnimateWithCallback.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"

GVAnimateWithCallback* GVAnimateWithCallback::create(engine::Animation* animation,
                                                     const GVFrameCallbackMap& callbacks) {
    // A refused Animation (null) gives no action: one that ran would step
    // through an Animation it does not have.
    return engine::initAndAutorelease(
        new (std::nothrow) GVAnimateWithCallback(), [&](GVAnimateWithCallback* action) {
            return action->initWithAnimationAndCallbacks(animation, callbacks);
        });
}

bool GVAnimateWithCallback::initWithAnimationAndCallbacks(engine::Animation* animation,
                                                          const GVFrameCallbackMap& callbacks) {
    if (!initWithAnimation(animation)) return false;
    for (const auto& [frame, callback] : callbacks) callbacks_.emplace(frame, callback);
    return true;
}

void GVAnimateWithCallback::update(float t) {
    if (animation_ == nullptr) return;
    if (t < 1.0f) {
        t *= float(animation_->getLoops());
        const auto loopNumber = static_cast<uint32_t>(t);
        if (loopNumber > executedLoops_) {
            nextFrame_ = 0;
            ++executedLoops_;
        }
        t = std::fmod(t, 1.0f);
    }
    const auto& frames = animation_->getFrames();
    const int count = int(std::min(frames.size(), splitTimes_.size()));
    if (nextFrame_ >= count) return;
    for (int i = std::max(nextFrame_, 0); i < count; ++i) {
        if (splitTimes_[size_t(i)] > t) break;
        engine::AnimationFrame* frame = frames[size_t(i)];
        currentFrameIndex_ = uint32_t(i);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(target_)) {
            sprite->setSpriteFrame(frame->getSpriteFrame());
        }
        if (!frame->getUserInfo().empty()) {
            if (frameDisplayedEvent_ == nullptr) {
                frameDisplayedEvent_ = new engine::EventCustom(FRAME_DISPLAYED_EVENT);
            }
            frameDisplayedEventInfo_.target = target_;
            frameDisplayedEventInfo_.userInfo = &frame->getUserInfo();
            frameDisplayedEvent_->setUserData(&frameDisplayedEventInfo_);
            engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(
                frameDisplayedEvent_);
        }
        nextFrame_ = i + 1;
        auto it = callbacks_.find(i);
        if (it != callbacks_.end() && it->second) it->second(target_, i);
    }
}
