/*
 * Makes the skill its tower's ability at init and starts it through the manual trigger.
 */
#include "game/skills/GVSkillTowerBaseAbility.h"

#include "game/towers/GVTower.h"

bool GVSkillTowerBaseAbility::init(GVGameObject* owner, engine::ValueMap record) {
    if (!GVSkill::init(owner, std::move(record))) return false;
    // The first ability registered stays; later ones leave it in place.
    if (auto* tower = dynamic_cast<GVTower*>(owner); tower && tower->getAbility() == nullptr) {
        tower->setAbility(this);
    }
    return true;
}

bool GVSkillTowerBaseAbility::startAbility() {
    return manualTrigger();
}
