#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/objects/GVCOTouch.h"

// A prop that answers each tap with "animation_on_touch" and, on tap number
// "touches_for_event", plays "animation_on_end" and then leaves the stage
// ("remove_on_end") or goes back to its idle loop (unless
// "one_time_event"). After its end it takes no more taps.
class GVCOTouchEvents : public GVCOTouch {
public:
    static GVCOTouchEvents* create(engine::ValueMap record, const engine::Vec2& position,
                                   GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void onTouch() override;

    int getTouchesDone() const { return touchesDone; }

protected:
    GVCOTouchEvents() = default;
    friend class GVCommonObject;

private:
    void playTouchStep();
    void playTouchEnd();

    int touchesDone = 0;
    int touchesForEvent = 1;
    std::string animationOnTouch;
    std::string animationOnEnd;
    std::string animationIdle;
    bool removeOnEnd = false;
    bool oneTimeEvent = false;
};

// A pop-up target: hidden (or frozen on its first frame) between
// appearances, it pops up after a random wait, maybe at another of its
// "random_positions" and mirrored, and the player has until the appearance
// animation ends to tap it. A tapped appearance plays "animation_end" (and
// may remove the object), a missed one "animation_not_touch"; then it
// waits again. An appearance asked for from outside (the listened event)
// starts beside a pending wait, which runs on.
class GVCOTouchOnEvents : public GVCOTouch {
public:
    static GVCOTouchOnEvents* create(engine::ValueMap record, const engine::Vec2& position,
                                     GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void onTouch() override;
    // One appearance, at once.
    void playEvent() override;
    // Closes an appearance.
    virtual void onEventAnimationEnd();

    bool wasTouchedDuringEvent() const { return touchedDuringEvent; }

protected:
    GVCOTouchOnEvents() = default;
    friend class GVCommonObject;

private:
    // The wait before the next appearance, then that appearance.
    engine::FiniteTimeAction* waitThenAppear();

    bool touchedDuringEvent = false;
    std::string animationOnEvent;
    std::string animationNotTouch;
    std::string animationEnd;
    bool randomFlip = false;
    float minCooldown = 0.0f;
    float maxCooldown = 0.0f;
    std::shared_ptr<std::vector<engine::Vec2>> randomPositions;
};
