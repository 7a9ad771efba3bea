#pragma once

#include <string>

#include "game/objects/GVCOTouch.h"

namespace engine {
class EventListenerCustom;
}

// A prop that warms up over several taps before it acts: each tap below
// "touches_treshold" plays "warming_up_animation_name", and the tap that
// reaches it runs the prop: "run_animation_name" (one name or a chain), the
// run sound, maybe the custom event "dispatch_event_name"; a looping prop
// ("isLoop") re-arms after "cooldown". The custom event "listen_event_name"
// runs it without a tap, so several props can run together. While armed it
// may play "idleRandomAnimation" now and then.
class GVCOMultiObjectTouchOnEvents : public GVCOTouch {
public:
    static GVCOMultiObjectTouchOnEvents* create(engine::ValueMap record,
                                                const engine::Vec2& position, GVTarget* target,
                                                GVGameObject* source);

    // Creation goes through `initFromData`, which sets the touch base up
    // itself.
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    virtual bool initFromData(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                              GVGameObject* source);
    void onTouch() override;
    // The run.
    void playEvent() override;
    void cleanup() override;

    void scheduleIdleRandomAnimation(bool play);
    void onCooldownEnd();

    int getTouchesThreshold() const { return touchesThreshold; }
    bool getIsLoop() const { return isLoop; }

protected:
    GVCOMultiObjectTouchOnEvents() = default;
    friend class GVCommonObject;

    // Plays `name` after `delay` seconds, beside whatever else runs.
    void playSoundAfter(const std::string& name, float delay);
    // Stops everything, takes touches off and plays the warm-up, which ends
    // by re-enabling touches and calling `then`.
    void playWarmUp(std::function<void()> then);

    float cooldown = 0.0f;
    int touchesThreshold = 0;
    bool isLoop = true;
    std::string runAnimationSound;
    float runAnimationSoundDelay = 0.0f;
    std::string warmupAnimationSound;
    float warmupAnimationSoundDelay = 0.0f;
    engine::EventListenerCustom* eventListener = nullptr;  // held by the dispatcher
};

// The smoking easter egg: two plumes of smoke around the prop that shake at
// every warm-up tap; its run takes no random activation, and once it has
// warmed up or run its random idle stops for good.
class GVCOTouchBreakingBad : public GVCOMultiObjectTouchOnEvents {
public:
    static GVCOTouchBreakingBad* create(engine::ValueMap record, const engine::Vec2& position,
                                        GVTarget* target, GVGameObject* source);

    bool initFromData(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                      GVGameObject* source) override;
    void onTouch() override;
    void playEvent() override;
    void playIdleAnimation();

    GVGameObject* getFirstSmoke() const { return firstSmoke; }
    GVGameObject* getSecondSmoke() const { return secondSmoke; }

protected:
    GVCOTouchBreakingBad() = default;
    friend class GVCommonObject;

private:
    GVGameObject* makePlume(const engine::Vec2& at, float scale, const engine::Vec2& burstAt);
    void shake(GVGameObject* plume);

    GVGameObject* firstSmoke = nullptr;   // a child
    GVGameObject* secondSmoke = nullptr;  // a child
};
