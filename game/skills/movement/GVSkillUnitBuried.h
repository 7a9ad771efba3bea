#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

class GVUnit;

// Sends an enemy underground: it digs in ("buriedIn"), walks on out of play
// with its health bar hidden and its status effects gone for "duration"
// seconds, then digs out ("buriedOut") with a sound and a decal. A stun or
// any other cancel brings it back up as the dig-out does.
class GVSkillUnitBuried : public GVSkill {
public:
    // An animation phase still pending this long after the start ends the
    // skill anyway.
    static constexpr float kHangLimit = 15.0f;

    static GVSkillUnitBuried* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void cancelActiveCustom() override;

    void onBuriedInFinished();
    void onBuriedOutFinished();

    bool isInAnimation() const { return inAnimation; }
    float getRemaining() const { return remaining; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitBuried() = default;

    // Puts the unit back in play and undoes what the start changed; true
    // when there was something to undo.
    bool restoreUnit();
    // The walk-animation prefix and the speed factor while hidden.
    void applyHiddenWalk();
    // `animation` once on the unit, then `call`.
    void playThen(GVUnit* unit, const std::string& animation, const std::function<void()>& call);

    bool inAnimation = false;
    float remaining = 0.0f;
    float duration = 0.0f;
    float speedFactor = 1.0f;
    bool castBlocked = false;
    engine::Value decalIn;
    engine::Value decalOut;
    engine::ValueMap outSound;
    float elapsed = 0.0f;
    // The start multiplied the speed factor and nothing has divided it yet.
    bool hidden = false;
};

// Makes an enemy stealthy: it stays in play and is still hit by area
// effects, but cannot be targeted until its health changes or its time
// runs out. Its effect shows when stealth begins and again when it ends.
class GVSkillUnitStealth : public GVSkillUnitBuried {
public:
    static GVSkillUnitStealth* create(GVGameObject* owner, engine::ValueMap record);

    void updateCustom() override;
    void start() override;
    void cancelActiveCustom() override;

    void attachEffect();

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitStealth() = default;

    // Targetable again, walking as before; true when stealth was on.
    bool reveal();

    engine::Vec2 effectOffset;
    int startHealth = 0;
};
