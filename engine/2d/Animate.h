#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/AnimationFrame.h"

namespace engine {

class Animation;
class EventCustom;
class SpriteFrame;

// Plays an animation on a sprite: shows each frame's sprite frame when its
// time comes, raises "AnimationFrameDisplayedNotification" for frames with
// user information, and can put the sprite's original frame back when it
// stops.
class Animate : public ActionInterval {
public:
    // The name of the event raised for frames that carry user information;
    // its user data is an AnimationFrame::DisplayedEventInfo.
    static constexpr const char* FRAME_DISPLAYED_EVENT = "AnimationFrameDisplayedNotification";

    // Null for a null animation. Autoreleased.
    static Animate* create(Animation* animation);

    ~Animate() override;

    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return animation_; }
    // The frame shown last.
    uint32_t getCurrentFrameIndex() const { return currentFrameIndex_; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void prefetchParts(unsigned depth) const override;

protected:
    Animate() = default;

    // Kept open to frame animations that step the frames their own way.
    // For each frame, the fraction of one loop at which it is shown.
    std::vector<float> splitTimes_;
    int32_t nextFrame_ = 0;
    SpriteFrame* origFrame_ = nullptr;
    uint32_t currentFrameIndex_ = 0;
    uint32_t executedLoops_ = 0;
    Animation* animation_ = nullptr;
    EventCustom* frameDisplayedEvent_ = nullptr;
    AnimationFrame::DisplayedEventInfo frameDisplayedEventInfo_;

private:
    void showFrame(SpriteFrame* frame);
};

}  // namespace engine
