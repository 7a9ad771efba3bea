/*
 * Builds animations and keeps two things in step as frames join: one reference per frame held,
 * given back by the destructor, and the running sum of delay units that getDuration multiplies by
 * the delay per unit.
 */
#include "engine/2d/Animation.h"

#include "engine/2d/AnimationFrame.h"
#include "engine/2d/SpriteFrame.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops) {
    auto* animation = new Animation();
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    animation->frames_.reserve(frames.size());
    for (AnimationFrame* frame : frames) {
        if (frame == nullptr) continue;
        frame->retain();
        animation->frames_.push_back(frame);
        // The units are added once, as the frame joins: frames of 1, 2 and 1 units give 4, which
        // at 0.1 seconds per unit makes a loop of 0.4 seconds.
        animation->totalDelayUnits_ += frame->getDelayUnits();
    }
    animation->autorelease();
    return animation;
}

Animation::~Animation() {
    for (AnimationFrame* frame : frames_) frame->release();
}

Animation* Animation::clone() const {
    Animation* copy = create(frames_, delayPerUnit_, loops_);
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    AnimationFrame* animationFrame = AnimationFrame::create(frame, 1.0f, ValueMap());
    if (animationFrame == nullptr) return;
    animationFrame->retain();
    frames_.push_back(animationFrame);
    totalDelayUnits_ += 1.0f;
}

}  // namespace engine
