// The melee-block questions attack skills ask before they hit.

#include "game/units/GVUnit.h"

bool GVUnit::isBlockedByEnemy() const {
    const GVUnit* other = partner.get();
    if (other == nullptr) return false;
    if (other->isDead() && !other->isInvulnerable()) return false;
    if (other->getArmyType() == getArmyType()) return false;
    const GVUnit* otherPartner = other->partner.get();
    if (otherPartner == nullptr) return false;
    return blockType != 1 || otherPartner == this;
}
