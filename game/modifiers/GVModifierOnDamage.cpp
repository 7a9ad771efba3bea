/*
 * Adds up the damage reported to it and, when the sum reaches a threshold, hands a further
 * modifier to the same unit and removes itself. The unit's on-damage slot links the two: init
 * claims it and remove gives it up, so both must keep working as a pair.
 */
#include "game/modifiers/GVModifierOnDamage.h"

#include <utility>

#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

bool GVModifierOnDamage::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    if (GVUnit* u = getUnit()) u->setOnDamageModifier(this);
    return true;
}

void GVModifierOnDamage::onDamageReceived(int amount) {
    if (removed) return;
    total += amount;
    if (total < get(workingData, "damage_to_activate").asInt()) return;
    // Taken as a copy, so the stats written into it below do not end up in workingData.
    Value toAdd = get(workingData, "modifier_to_add");
    if (has(workingData, "stats_data")) {
        const Value& stats = get(workingData, "stats_data");
        if (toAdd.getType() == Value::Type::MAP) {
            toAdd.asValueMap()["stats_data"] = stats;
        } else if (toAdd.getType() == Value::Type::VECTOR) {
            for (Value& entry : toAdd.asValueVector()) {
                if (entry.getType() == Value::Type::MAP) entry.asValueMap()["stats_data"] = stats;
            }
        }
    }
    // Held: the modifiers applied may end the unit's life and its list.
    retain();
    GVModifierFactory::getInstance()->applyModifiers(target, toAdd, level, 0,
                                                     GVModifierFactory::kNoArmy, target);
    remove();
    release();
}

void GVModifierOnDamage::remove() {
    if (removed) return;
    GVUnit* u = getUnit();
    // Another modifier may have taken the slot since init, so it is cleared only while it still
    // holds this one.
    if (u != nullptr && u->getOnDamageModifier() == this) u->setOnDamageModifier(nullptr);
    GVModifier::remove();
}
