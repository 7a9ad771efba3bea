#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

class GVUnit;

// A machine that overheats instead of dying: when its health runs out it
// plays "animation_start", loops "animation_loop" with a looping sound and,
// "duration" seconds later, explodes (it dies for good). Once every wave has
// been spawned and no living enemy is left it explodes at once. A repairer
// (see GVSkillUnitRepair) can stop the timer and bring it back.
class GVSkillUnitOverheat : public GVSkill {
public:
    // Tag of the explosion timer on the owner.
    static constexpr int kExplosionTimerTag = 666;
    // The named state (GVGameObject::setStateValue) set while a unit is
    // overheated / while a repair works on it.
    static const char* const kOverheatedState;
    static const char* const kBeingRepairedState;

    static GVSkillUnitOverheat* create(GVGameObject* owner, engine::ValueMap record);
    static bool isOverheated(const GVGameObject* unit);
    static bool isBeingRepaired(const GVGameObject* unit);
    static void setBeingRepaired(GVGameObject* unit, bool value);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The end-of-stage watch while overheated.
    void updateCustom() override;
    // Always: only a vetoed death starts it.
    bool canStart() override;
    void start() override;
    void cancelActiveCustom() override;
    // Vetoes the death unless the unit is being killed outright.
    bool onDeath(bool withAnimation) override;

    void enterOverheat();
    void spawnFx();
    // The unit dies now, reported once like any death.
    void explode();
    // Back in play with "health_percentage" of its maximum health.
    void onRepaired();
    void cancelExplosionTimer();
    int getRepairLoopTimes() const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitOverheat() = default;

    GVUnit* getUnit() const;
    void setOverheated(bool value);

    engine::ValueMap soundLoop;
    engine::ValueMap soundDeath;
    float checkTimer = 0.0f;
    float checkInterval = 0.03f;
};
