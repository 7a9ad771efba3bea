#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVUnit.h"

// Lets a walking enemy take off, fly along its path for "duration" seconds
// and land again. In the air it counts as flying, cannot be blocked, plays
// its "fly" animations and may move faster, or start fast and slow to a
// stop. Take-off and landing leave it out of play while they play.
class GVSkillUnitFly : public GVSkill {
public:
    static GVSkillUnitFly* create(GVGameObject* owner, engine::ValueMap record);

    // Refuses an eased flight of no duration: the ease divides by it.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void cancelActiveCustom() override;

    void onTakeOffFinished();
    void beginFlight();
    void land();
    void onLandingFinished();
    void endFlight();

    bool isInTransition() const { return inTransition; }
    float getEaseMultiplier() const { return easeMultiplier; }
    float getRemaining() const { return remaining; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitFly() = default;

    // The transition animations, by the unit's walk direction.
    std::string facingAnimation(const char* plain) const;
    // Back in play after a take-off or a landing.
    void backInPlay();

    // Which transition a stun interrupted; it completes once the stun ends.
    enum class Pending { None, TakeOff, Landing };

    float remaining = 0.0f;
    float duration = 0.0f;
    bool inTransition = false;
    float speedFactor = 1.0f;
    float easeMultiplier = 1.0f;
    bool easeFlightSpeed = false;
    bool hasShadow = false;
    float shadowFade = 0.0f;
    float shadowFadeDelay = 0.0f;
    bool castBlocked = false;
    int safeNodesToExit = 30;
    GVUnit::BodyPoints savedPoints;
    // The speed factor without the flight's multiplier, for a flight whose
    // eased multiplier has reached 0.
    float unscaledFactor = 1.0f;
    int walkCode = 0;
    Pending pending = Pending::None;
};
