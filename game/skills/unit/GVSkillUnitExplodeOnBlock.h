#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// A bomb that goes off once a soldier has held it in melee, without a
// break, for longer than a fixed time ("fixed_time_min" to "fixed_time_max"),
// and, with "explode_on_death", also when it is killed. It replaces the
// skill tick with its own timer and is never started.
class GVSkillUnitExplodeOnBlock : public GVSkill {
public:
    static GVSkillUnitExplodeOnBlock* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The held-time clock.
    void update(float dt) override;
    // Only the damage bounds.
    void loadLevelValues() override;
    // With "explode_on_death", an armed bomb explodes as its owner dies.
    bool onDeath(bool withAnimation) override;

    // Ends the owner (unless it is already dying, `fromDeath`), then the blast.
    void explode(bool fromDeath);

    bool isArmed() const { return armed; }
    float getBlockTime() const { return blockTime; }
    float getFixedTime() const { return fixedTime; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitExplodeOnBlock() = default;

    bool armed = false;
    float blockTime = 0.0f;
    float fixedTime = 0.0f;
    int damageMin = 0;
    int damageMax = 0;
};
