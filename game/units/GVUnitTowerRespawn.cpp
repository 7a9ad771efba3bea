// A soldier coming back to play through the tower that trains it.

#include "game/units/GVOwnerTower.h"
#include "game/units/GVUnit.h"

void GVUnit::respawnFromTower(bool force) {
    waitingForRespawn = true;
    setVisible(false);
    GVOwnerTower* tower = getOwner();
    if (tower == nullptr) return;
    GVGameObject* building = owner.get();
    const bool hasDoor = building->hasSkillWithKey("door");
    if (force || hasDoor) setPosition(building->getPosition() + engine::Vec2(0.0f, 1.0f));
    // The door lets waiting soldiers out when it opens.
    if (hasDoor) {
        tower->attachUnitToDoor(this);
        return;
    }
    respawn();
    if (GVSkillBase* spawn = getSkillBase("spawn")) spawn->start();
}
