#pragma once

#include "game/modifiers/GVModifier.h"

// Counts the damage that reaches a unit past its shield modifier and, once
// "damage_to_activate" is reached, applies "modifier_to_add" to the unit and
// ends. It sits in the unit's on-damage slot while it lasts.
class GVModifierOnDamage : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;

    void onDamageReceived(int amount);

    int getTotal() const { return total; }

private:
    int total = 0;
};
