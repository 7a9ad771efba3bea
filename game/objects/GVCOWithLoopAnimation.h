#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/objects/GVCommonObject.h"
#include "game/uikit/GVRetainedList.h"

class GVUnit;

// An area that acts for a while: an optional start animation, a loop of
// "duration" seconds, then an end animation or a fade-out before it leaves
// the stage. While it loops it applies "modifier_init" once and
// "modifier_tick" every "tick_time" seconds to the units inside its range
// ellipse, and it may keep other common objects running beside it (a
// burning floor, a healing circle, a slowing field).
class GVCOWithLoopAnimation : public GVCommonObject {
public:
    static GVCOWithLoopAnimation* create(engine::ValueMap record, const engine::Vec2& position,
                                         GVTarget* target, GVGameObject* source);
    ~GVCOWithLoopAnimation() override;

    // Turns the level-dependent "duration", "max_units" and the stats
    // data's "duration" and "range" into plain values.
    void configure(const engine::ValueMap& record) override;
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    virtual void applyInitModifiers();
    virtual void startTicking();
    // Begins the end phase; only the first call acts.
    virtual void goEnd();
    // Applies data[key] to the unit when it qualifies; true when applied.
    virtual bool applyModifierToUnit(GVUnit* unit, const std::string& key);
    virtual void onTick();
    virtual void scheduleNextTick();

    void goLoop();
    void playStartAnimation();
    void startWithoutAnimation();
    void spawnLoopFx(engine::ValueMap record);
    void tickFx();

    bool hasEnded() const { return ended; }
    int getMaxUnits() const { return maxUnits; }
    float getTickTime() const { return tickTime; }

protected:
    GVCOWithLoopAnimation() = default;
    friend class GVCommonObject;

    // Offers the units of the army aimed at to `key`'s modifier, at most
    // `most` of them (0: no limit).
    void offerUnits(const std::string& key, int most);
    // Runs `call` on the object after `seconds`.
    void after(float seconds, std::function<void()> call);
    // The area of its status effects: its range and flying rule under
    // those keys, around its position moved by the centre adjustment.
    common_objects::AreaRules areaRules(const char* rangeKey, const char* flyingKey) const;

    int targetArmy = 0;
    engine::Vec2 targetCenterAdjust;
    bool targetHit = false;
    int maxUnits = 0;
    float tickTime = 0.0f;
    GVRetainedList<GVCommonObject> endWithLoopFx;
    bool ended = false;
    bool notTickOnFadeout = false;
};
