/*
 * Creates frames that start with a sprite frame or not at all, and routes each change of that
 * sprite frame through setSpriteFrame, which keeps the reference counts balanced.
 */
#include "engine/2d/AnimationFrame.h"

#include "engine/2d/SpriteFrame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits,
                                       const ValueMap& userInfo) {
    auto* frame = new AnimationFrame();
    if (!frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo)) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits,
                                         const ValueMap& userInfo) {
    // Animate shows every frame's sprite frame, so a frame without one could
    // only fail later, on some sprite.
    if (spriteFrame == nullptr) return false;
    setSpriteFrame(spriteFrame);
    delayUnits_ = delayUnits;
    userInfo_ = userInfo;
    return true;
}

AnimationFrame::~AnimationFrame() {
    if (spriteFrame_ != nullptr) spriteFrame_->release();
}

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    // Retain comes before release: when the same sprite frame is set again, releasing first could
    // free it just before it is stored.
    if (frame != nullptr) frame->retain();
    if (spriteFrame_ != nullptr) spriteFrame_->release();
    spriteFrame_ = frame;
}

AnimationFrame* AnimationFrame::clone() const {
    // A frame whose sprite frame was set to null has no clone: create refuses it and returns null.
    return create(spriteFrame_ != nullptr ? spriteFrame_->clone() : nullptr, delayUnits_,
                  userInfo_);
}

}  // namespace engine
