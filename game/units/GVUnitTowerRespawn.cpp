// A soldier coming back to play through the tower that trains it.

#include "game/skills/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/units/GVUnit.h"

void GVUnit::respawnFromTower(bool force) {
    waitingForRespawn = true;
    setVisible(false);
    GVTower* tower = owner.get();
    if (tower == nullptr) return;
    const bool hasDoor = tower->hasSkillWithKey("door");
    if (force || hasDoor) setPosition(tower->getPosition() + engine::Vec2(0.0f, 1.0f));
    // The door lets waiting soldiers out when it opens.
    if (hasDoor) {
        tower->attachUnitToDoor(this);
        return;
    }
    respawn();
    if (GVSkill* spawn = getSkill("spawn")) spawn->start();
}
