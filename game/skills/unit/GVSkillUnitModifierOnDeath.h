#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

// Leaves an effect behind when the owner unit dies: "action_time" after the
// death it applies its modifiers to the valid units of an army around the
// place where the owner fell and shows its "fx" there. It may also change the
// owner's death animation and play a death sound. The delayed steps run on
// the owner's linked node, so they outlive the dying unit's own actions but
// not its removal from play.
class GVSkillUnitModifierOnDeath : public GVSkill {
public:
    static GVSkillUnitModifierOnDeath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    // Prepares the effect; never vetoes the death.
    bool onDeath(bool withAnimation) override;

    // The army pass's predicate: the unit's validity, with the modifiers
    // applied to a valid unit.
    bool applyToUnit(GVUnit* unit);
    void spawnFx(const engine::Vec2& point, bool flipped);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitModifierOnDeath() = default;

    engine::ValueMap deathSound;
};
