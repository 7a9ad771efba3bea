#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// A limited life: it ends when the cooldown first runs out, after
// "shoots_limit" shots or once "max_healing" has been healed. The end takes
// the unit out of play, plays its exit (an animation, a pause, or a short
// walk away while fading), may spawn a follow-up unit, announces
// "event_unit_end_lifetime" and removes the unit.
class GVSkillUnitPassiveLifetime : public GVSkill {
public:
    static GVSkillUnitPassiveLifetime* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void start() override;
    void loadLevelValues() override;
    virtual void endLifetime();

    // A ranged attack of the owner reports each shot.
    void countShot();
    // A healing ray of the owner reports each heal.
    void addHealing(int amount);
    void createFx(const char* key);
    void spawnEndUnit();

    int getShotsFired() const { return shotsFired; }
    int getHealingDone() const { return healingDone; }

    // The walk-away's defaults.
    static constexpr float kWalkDistance = 24.0f;
    static constexpr float kWalkDuration = 0.26f;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveLifetime() = default;

    // Out of play: inactive, unselectable, removed, no skills, no modifiers.
    void takeOutOfPlay();
    void stopLoopSound();
    void scheduleEndUnit();
    void cancelPendingGameplayAction();
    void startSkillOnEnd();
    // `onDeath(flag)` on every skill of the unit; then its pets end.
    void tellSkillsOfDeath(bool flag);
    // `endLifetime`, then the death told to the skills and pets it took.
    void endLifetimeThenTellSkills();

    int shotsFired = 0;
    int shootsLimit = 0;
    int healingDone = 0;
    int maxHealing = 0;
};

// A flying unit that crashes: it falls 80 points (its shadow rising to meet
// it), leaves its "hit" object where it was, spawns its unit and ends like a
// lifetime.
class GVSkillUnitMayday : public GVSkillUnitPassiveLifetime {
public:
    static constexpr float kFallHeight = 80.0f;

    static GVSkillUnitMayday* create(GVGameObject* owner, engine::ValueMap record);
    void start() override;
    void createHit(const engine::ValueMap& record);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitMayday() = default;
};
