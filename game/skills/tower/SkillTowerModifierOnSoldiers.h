#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// "modifier_on_soldiers": whenever its cooldown runs out the tower puts
// "modifier" on each of its own units that can take it, plays
// "animation_start" and triggers the "animation_unit" skill of its first
// carried unit. It needs no enemy.
class SkillTowerModifierOnSoldiers : public GVSkill {
public:
    static SkillTowerModifierOnSoldiers* create(GVGameObject* owner, engine::ValueMap record);
    // Does its whole work at once and restarts its cooldown; it never
    // becomes the tower's active skill.
    void start() override;
    // Active, out of its path's margins, targetable, the base filter, and
    // the modifier's keys allowed.
    bool isValidTarget(GVUnit* unit) override;

    void applyModifierTo(GVUnit* unit);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerModifierOnSoldiers() = default;
};
