#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// Passive: every unit that a bullet of the owner kills pays "gold_reward"
// extra gold, not scaled by the stage's gold multiplier.
class GVSkillUnitExtraGold : public GVSkill {
public:
    static GVSkillUnitExtraGold* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void loadLevelValues() override;
    // Called by the hit of the owner's bullet that left its unit dead.
    void payReward();

    int getGoldReward() const { return goldReward; }
    // The extra-gold skill of a shooter, or null.
    static GVSkillUnitExtraGold* of(GVGameObject* shooter);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitExtraGold() = default;

    int goldReward = 0;
};
