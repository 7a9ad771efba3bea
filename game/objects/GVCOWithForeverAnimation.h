#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/objects/GVCommonObject.h"

class GVUnit;
namespace engine {
class ActionInterval;
}

// A prop or effect that animates for as long as it exists (a fire, a flag,
// machinery): an endless loop, or loops separated by random idle pauses, or
// an endless fading blink. With "modifier_tick" it applies status effects
// every "tick_time" seconds to the units inside its range ellipse. It never
// removes itself: whoever placed it does.
class GVCOWithForeverAnimation : public GVCommonObject {
public:
    static GVCOWithForeverAnimation* create(engine::ValueMap record, const engine::Vec2& position,
                                            GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    // Applies data[key] to the unit when it qualifies; true when applied.
    virtual bool applyModifiersToUnit(GVUnit* unit, const std::string& key);
    virtual void tick();
    virtual void scheduleTick();

    engine::ActionInterval* createLoopAction();
    // One loop-and-pause cycle; it starts the next when it ends.
    void runIdleCycle();
    float getCycleDelay() const;
    bool applyTickModifiers(GVUnit* unit);

protected:
    GVCOWithForeverAnimation() = default;
    friend class GVCommonObject;

    float tickTime = 0.0f;
    int maxUnits = 0;
    int targetArmy = 0;
    engine::Vec2 targetCenterAdjust;
    bool targetHit = false;

private:
    void startAnimating();
    void runBlink(const engine::ValueMap& fade);
    engine::ActionInterval* animateOnce(const std::string& name);
    const engine::ValueMap& animationSettings() const;
};
