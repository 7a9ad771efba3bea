// The unit's damage path through the modifiers in its slots.

#include <algorithm>
#include <vector>

#include "game/core/GVModifierBase.h"
#include "game/modifiers/GVModifierOnDamage.h"
#include "game/modifiers/GVModifierShield.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitDamageSlots.h"

namespace {

// A slot's modifier, when it is still one of the unit's own: a slot is
// only emptied by its own modifier, so it is checked before use.
template <class T>
T* inList(T* slot, const GVModifierList& modifiers) {
    if (slot == nullptr) return nullptr;
    return std::find(modifiers.begin(), modifiers.end(), slot) != modifiers.end() ? slot : nullptr;
}

}  // namespace

bool passBlowThroughModifierSlots(GVUnit* unit, int& amount, float penetration) {
    const GVModifierList modifiers = unit->getModifiers();
    if (GVModifierShield* shield = inList(unit->getShieldModifier(), modifiers)) {
        amount = shield->absorbDamage(amount, penetration);
        if (amount == 0) return false;
    }
    if (GVModifierOnDamage* watcher = inList(unit->getOnDamageModifier(), modifiers)) {
        watcher->onDamageReceived(amount);
    }
    return true;
}
