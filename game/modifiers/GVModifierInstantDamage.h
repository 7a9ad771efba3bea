#pragma once

#include "game/modifiers/GVModifier.h"

// One blow to a unit when it is applied ("damage", or a random amount in
// "damage_min".."damage_max", of "damage_type"); done at once, so it is
// never kept on the unit.
class GVModifierInstantDamage : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void setupFromData() override;
    int computeDamage() const;
};
