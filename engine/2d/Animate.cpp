/*
 * Plays the frames of an animation on a sprite. Initialisation turns the frames' delays into split
 * times, the fractions of one loop at which each frame falls due. A start rewinds the playback and
 * may save the sprite's current frame; update then maps the action's time to a position within a
 * loop and shows the frames that have come due, dispatching an event for those with user info.
 * nextFrame_ and executedLoops_ carry the playback position from one update to the next, and stop
 * puts the saved frame back if the animation asks for it.
 */
#include "engine/2d/Animate.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/Animation.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/InitAndAutorelease.h"
#include "engine/base/Log.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return initAndAutorelease(new (std::nothrow) Animate(), [&](Animate* animate) {
        return animate->initWithAnimation(animation);
    });
}

Animate::~Animate() {
    if (animation_ != nullptr) animation_->release();
    if (origFrame_ != nullptr) origFrame_->release();
    if (frameDisplayedEvent_ != nullptr) frameDisplayedEvent_->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (animation == nullptr) {
        log("Animate::initWithAnimation: argument Animation must be non-nullptr");
        return false;
    }
    const float single = animation->getDuration();
    // The action lasts for all loops together, while the split times below cover a single one.
    ActionInterval::initWithDuration(single * float(animation->getLoops()));
    nextFrame_ = 0;
    // Initialising again with the same animation keeps the reference already held.
    if (animation != animation_) {
        animation->retain();
        if (animation_ != nullptr) animation_->release();
        animation_ = animation;
    }
    if (origFrame_ != nullptr) origFrame_->release();
    origFrame_ = nullptr;
    executedLoops_ = 0;

    const auto& frames = animation->getFrames();
    splitTimes_.clear();
    splitTimes_.reserve(frames.size());
    const float unit = single / animation->getTotalDelayUnits();
    float accumulated = 0.0f;
    for (const AnimationFrame* frame : frames) {
        // Pushed before this frame's delay is added, so a frame's split time is where it begins.
        // Delays of 1, 2 and 1 units give 0, 0.25 and 0.75.
        splitTimes_.push_back((unit * accumulated) / single);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    const auto& frames = animation_->getFrames();
    std::vector<AnimationFrame*> reversed;
    reversed.reserve(frames.size());
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        AnimationFrame* copy = (*it)->clone();
        // A frame that cannot be cloned ends the copying, and the reversed animation gets the
        // frames collected so far.
        if (copy == nullptr) break;
        reversed.push_back(copy);
    }
    Animation* animation =
        Animation::create(reversed, animation_->getDelayPerUnit(), animation_->getLoops());
    animation->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (origFrame_ != nullptr) origFrame_->release();
    origFrame_ = nullptr;
    Sprite* sprite = target != nullptr ? target->asSprite() : nullptr;
    if (animation_->getRestoreOriginalFrame() && sprite != nullptr) {
        // Retained because the sprite is about to be given other frames while this one is still
        // needed in stop.
        origFrame_ = sprite->getSpriteFrame();
        origFrame_->retain();
    }
    nextFrame_ = 0;
    executedLoops_ = 0;
}

void Animate::stop() {
    // The restore comes before the base class's stop because showFrame reaches the sprite through
    // target_.
    if (animation_->getRestoreOriginalFrame() && target_ != nullptr && origFrame_ != nullptr) {
        showFrame(origFrame_);
    }
    ActionInterval::stop();
}

void Animate::showFrame(SpriteFrame* frame) {
    // On a target that is not a sprite nothing is shown, yet update still advances through the
    // frames and dispatches their events.
    Sprite* sprite = target_ != nullptr ? target_->asSprite() : nullptr;
    if (sprite == nullptr) return;
    // Changing the frame may change the texture; the blending stays.
    const BlendFunc blend = sprite->getBlendFunc();
    sprite->setSpriteFrame(frame);
    sprite->setBlendFunc(blend);
}

void Animate::update(float t) {
    // At 1 the time is left as it is: multiplying and wrapping it would give 0 and hide the end of
    // the last loop, whereas 1 lets the remaining frames through.
    if (t < 1.0f) {
        const float loops = float(animation_->getLoops());
        t *= loops;
        const auto loopNumber = static_cast<uint32_t>(t);
        // At most one loop is counted per update.
        if (loopNumber > executedLoops_) {
            nextFrame_ = 0;
            ++executedLoops_;
        }
        t = std::fmod(t, 1.0f);
    }

    const auto& frames = animation_->getFrames();
    // Frames added to the animation after the start have no split time.
    const size_t count = std::min(frames.size(), splitTimes_.size());
    // A long step shows each frame it passes in order, so their events are dispatched too and the
    // last one due stays visible.
    for (size_t i = size_t(std::max(nextFrame_, 0)); i < count; ++i) {
        if (splitTimes_[i] > t) break;
        AnimationFrame* frame = frames[i];
        currentFrameIndex_ = uint32_t(i);
        showFrame(frame->getSpriteFrame());

        if (!frame->getUserInfo().empty()) {
            if (frameDisplayedEvent_ == nullptr) {
                frameDisplayedEvent_ = new EventCustom(FRAME_DISPLAYED_EVENT);
            }
            // The event and its info are reused for each frame, and userInfo points into the frame
            // itself, so a listener should copy what it wants to keep.
            frameDisplayedEventInfo_.target = target_;
            frameDisplayedEventInfo_.userInfo = &frame->getUserInfo();
            frameDisplayedEvent_->setUserData(&frameDisplayedEventInfo_);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(frameDisplayedEvent_);
        }
        nextFrame_ = int32_t(i) + 1;
    }
}

void Animate::prefetchParts(unsigned depth) const {
    // Every update reads the animation's loops and the split time of the
    // frame to come.
    if (depth != 0) return;
    prefetchObject(animation_);
    const auto next = static_cast<size_t>(std::max(nextFrame_, 0));
    // After the last frame nextFrame_ equals the number of split times, so the index is checked
    // before the element is addressed.
    if (next < splitTimes_.size()) __builtin_prefetch(&splitTimes_[next]);
}

}  // namespace engine
