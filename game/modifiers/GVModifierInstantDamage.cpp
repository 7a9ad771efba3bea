/*
 * Resolves a damage amount for the current level and deals it to the unit once, during init.
 * setupFromData leaves workingData with either a fixed "damage" or a "damage_min" and "damage_max"
 * pair, and computeDamage reads whichever is there. An entry for this modifier in "stats_data" is
 * applied last, so it wins over the description.
 */
#include "game/modifiers/GVModifierInstantDamage.h"

#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

void GVModifierInstantDamage::setupFromData() {
    GVModifier::setupFromData();
    // A description that gives only a range keeps it: the blow is drawn
    // from it instead of dealing a "damage" of 0.
    if (has(description, "damage")) {
        workingData["damage"] = GVUtils::getIntForLevel(level, get(description, "damage"));
    } else if (has(description, "damage_min") || has(description, "damage_max")) {
        // computeDamage prefers "damage" whenever the key exists, so it must go or the range would
        // never be drawn.
        workingData.erase("damage");
        workingData["damage_min"] = GVUtils::getIntForLevel(level, get(description, "damage_min"));
        workingData["damage_max"] = GVUtils::getIntForLevel(level, get(description, "damage_max"));
    } else {
        workingData["damage"] = 0;
    }
    if (!has(workingData, "stats_data")) return;
    const std::string id = getId();
    for (const auto& [key, entry] : modifier_values::mapOf(get(workingData, "stats_data"))) {
        // Only the entry filed under this modifier's own id counts, and only if it is a map.
        if (key != id || entry.getType() != Value::Type::MAP) continue;
        const ValueMap& e = entry.asValueMap();
        if (has(e, "damage")) {
            workingData["damage"] = GVUtils::getIntForLevel(level, get(e, "damage"));
        } else if (has(e, "damage_max")) {
            workingData["damage_min"] = GVUtils::getIntForLevel(level, get(e, "damage_min"));
            workingData["damage_max"] = GVUtils::getIntForLevel(level, get(e, "damage_max"));
            // A fixed amount set from the description above would otherwise hide the range from
            // the stats entry.
            workingData.erase("damage");
        }
    }
}

int GVModifierInstantDamage::computeDamage() const {
    if (has(workingData, "damage")) return get(workingData, "damage").asInt();
    return GVUtils::randomInt(get(workingData, "damage_min").asInt(),
                              get(workingData, "damage_max").asInt());
}

bool GVModifierInstantDamage::init(GVGameObject* targetObject, ValueMap data,
                                   GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    GVModifierHooks& hooks = GVModifierHooks::get();
    if (GVUnit* u = unit.get(); u != nullptr && hooks.receiveDamage) {
        hooks.receiveDamage(u, computeDamage(), get(workingData, "damage_type").asInt(), 0,
                            source.get(), 0);
    }
    // Set even when there was no unit or no hook, so the modifier ends either way.
    done = true;
    return true;
}
