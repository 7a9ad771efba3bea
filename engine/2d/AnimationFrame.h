#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

class Node;
class SpriteFrame;

// One step of a frame animation: a sprite frame shown for a number of the
// animation's delay units. A frame with user information raises
// "AnimationFrameDisplayedNotification" each time it is shown.
class AnimationFrame : public Ref, public Clonable {
public:
    // The user data of the frame-displayed event.
    struct DisplayedEventInfo {
        Node* target = nullptr;
        const ValueMap* userInfo = nullptr;
    };

    // Retains the sprite frame and copies the map. Autoreleased; null for a
    // null sprite frame.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits,
                                  const ValueMap& userInfo);

    ~AnimationFrame() override;
    AnimationFrame(const AnimationFrame&) = delete;
    AnimationFrame& operator=(const AnimationFrame&) = delete;

    // A new frame with a clone of the sprite frame and the same timing and
    // user information.
    AnimationFrame* clone() const override;

    SpriteFrame* getSpriteFrame() const { return spriteFrame_; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return delayUnits_; }
    void setDelayUnits(float delayUnits) { delayUnits_ = delayUnits; }
    const ValueMap& getUserInfo() const { return userInfo_; }
    void setUserInfo(const ValueMap& userInfo) { userInfo_ = userInfo; }

protected:
    AnimationFrame() = default;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

private:
    SpriteFrame* spriteFrame_ = nullptr;
    float delayUnits_ = 0.0f;
    ValueMap userInfo_;
};

}  // namespace engine
