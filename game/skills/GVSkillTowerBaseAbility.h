#pragma once

#include "game/skills/GVSkill.h"

// The base of a tower's player-triggered ability. The first ability skill a
// tower gets becomes the tower's ability: a tap in the fight phase starts it
// once its cooldown has run out.
class GVSkillTowerBaseAbility : public GVSkill {
public:
    GVSkillTowerBaseAbility() = default;

    // The common skill record, then the ability offers itself to its tower
    // when the tower has none yet.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // Starts the ability now; true when it started.
    virtual bool startAbility();
    // The tower's ability cooldown has run out.
    virtual void onAbilityReady() {}
};
