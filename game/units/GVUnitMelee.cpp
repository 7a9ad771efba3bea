// The melee-block questions attack skills ask before they hit.

#include "game/units/GVUnit.h"

bool GVUnit::isInMelee(bool mutualOnly) const {
    const GVUnit* other = partner.get();
    switch (blockType) {
        case 3:
            return engaged;
        case 0:
            if (other == nullptr || !fighting) return false;
            return !mutualOnly || other->partner.get() == this;
        case 1:
            return other != nullptr && other->fighting;
        default:
            return false;
    }
}

bool GVUnit::isBlockedByEnemy() const {
    const GVUnit* other = partner.get();
    if (other == nullptr) return false;
    if (other->isDead() && !other->isInvulnerable()) return false;
    if (other->getArmyType() == getArmyType()) return false;
    const GVUnit* otherPartner = other->partner.get();
    if (otherPartner == nullptr) return false;
    return blockType != 1 || otherPartner == this;
}
