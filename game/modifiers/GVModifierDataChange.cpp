/*
 * Applies a modifier's changes to a unit's stats and looks, to the data of its target's skills, or
 * to the idle prefix of a tower's first attached unit, and undoes what it recorded.
 * `GVModifier::init` calls the virtual `setLevel`, which resolves the working data, starts the
 * duration and then runs `applyData`. On a later level change `restoreData` goes first, because it
 * reads the same `workingData` that the new level is about to overwrite. `remove` also restores
 * before handing over to `GVModifier::remove`, which detaches the modifier from its target. The
 * hero's variant wraps body parts and a walk trail around that cycle.
 */
#include "game/modifiers/GVModifierDataChange.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/uikit/GVRetainedList.h"
#include "game/core/GVSkillBase.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

namespace {

// Picks the name under which "stats_data" holds this modifier's entry: the id, or the key when
// there is no id. `GVModifier::init` looks its entry up by the same rule.
std::string modifierId(const ValueMap& data) {
    return has(data, "id") ? get(data, "id").asString() : get(data, "key").asString();
}

}  // namespace

// --- Unit data ---

bool GVModifierUnitMainData::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    // The base `init` already reaches this class's `setLevel`, so the data is applied before it
    // returns. `initialised` is still false during that first run, which keeps `restoreData` from
    // writing saved values that were never taken.
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    initialised = true;
    return true;
}

void GVModifierUnitMainData::setLevel(int value) {
    // Must come before the new level is resolved. With a speed of 1.0 and factors 0.5 then 0.25,
    // dividing by 0.5 gives 1.0 again and the new level gives 0.25; divided by the new factor
    // instead, the speed would end at 0.5.
    if (initialised) restoreData();
    GVModifier::setLevel(value);
    applyData();
}

void GVModifierUnitMainData::remove() {
    // The base repeats this test, but too late for this class: a second call would already have
    // divided the factors out twice.
    if (removed) return;
    restoreData();
    initialised = false;
    GVModifier::remove();
}

void GVModifierUnitMainData::setupFromData() {
    GVModifier::setupFromData();
    if (has(workingData, "gain_armor")) {
        // Read from the description, which keeps the values of every level; the working copy holds
        // just the number resolved last.
        workingData["gain_armor"] = GVUtils::getIntForLevel(level, get(description, "gain_armor"));
    }
    if (has(workingData, "speed_factor")) {
        workingData["speed_factor"] = GVUtils::getFloatForLevel(level, get(description, "speed_factor"));
    }
    if (has(workingData, "hp_boost")) {
        workingData["hp_boost"] = GVUtils::getFloatForLevel(level, get(workingData, "hp_boost"));
    }
    // Runs after the level values so that the card's entry wins: a level factor of 0.8 with an
    // entry "factor" of 0.6 leaves 0.6 in `speed_factor`.
    if (has(workingData, "stats_data")) {
        const ValueMap& entry = modifier_values::mapOf(
            get(modifier_values::mapOf(get(workingData, "stats_data")), modifierId(workingData).c_str()));
        if (has(entry, "factor")) workingData["speed_factor"] = get(entry, "factor").asFloat();
        if (has(entry, "hp_boost")) workingData["hp_boost"] = get(entry, "hp_boost").asFloat();
    }
}

// Saves each old value just before replacing it. A step whose key is absent is skipped here and,
// by the same test, in `restoreData`, so a new key that needs undoing has to be added to both.
void GVModifierUnitMainData::applyData() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    const ValueMap& w = workingData;
    if (has(w, "gain_armor")) {
        // Keeps what `modifyArmor` returns rather than the requested gain, since `restoreData`
        // passes the negative of that number.
        armourChange = u->modifyArmor(get(w, "gain_armor").asInt(), get(w, "armor_type").asInt(),
                                      get(w, "armor_diff").asBool());
    }
    // A factor of 0 could not be divided back out; it is left alone.
    if (has(w, "speed_factor") && get(w, "speed_factor").asFloat() != 0.0f) {
        u->setSpeedFactor(u->getSpeedFactor() * get(w, "speed_factor").asFloat());
    }
    if (has(w, "animation_walk_prefix")) {
        savedWalkPrefix = u->getAnimationPrefix();
        u->setWalkPrefix(get(w, "animation_walk_prefix").asString());
        // The next walk step plays the walk afresh under the new prefix.
        u->clearWalkFacing();
    }
    if (has(w, "animation_idle_prefix")) {
        savedIdlePrefix = u->getIdlePrefix();
        u->setIdlePrefix(get(w, "animation_idle_prefix").asString());
        u->clearWalkFacing();
    }
    if (has(w, "change_skill_level")) {
        const ValueMap& change = modifier_values::mapOf(get(w, "change_skill_level"));
        if (GVSkillBase* skill = u->getSkillBase(get(change, "id").asString())) {
            savedSkillLevel = skill->getLevel();
            skill->setLevel(get(change, "level").asInt());
        }
    }
    if (has(w, "healh_factor")) {
        retain();
        // The amount is a share of maximum health, cut to a whole number: 0.25 of 210 gives 52.
        // `restoreData` has no step for it, and a level change applies it again.
        u->receiveDamage(engine::truncateSaturating<int>(get(w, "healh_factor").asFloat() * static_cast<float>(u->getMaxHealth())),
                         3, 0, nullptr, nullptr, 0.0f);
        release();
        // If the hit led to this modifier's removal, the steps below would change the unit with
        // nothing left to undo them, since a second `remove` returns at once.
        if (removed) return;
    }
    if (has(w, "damage_factor") && get(w, "damage_factor").asFloat() != 0.0f) {
        u->setDamageFactor(u->getDamageFactor() * get(w, "damage_factor").asFloat());
    }
    if (has(w, "hp_boost")) {
        savedMaxHealth = u->getMaxHealth();
        savedHealth = u->getHealth();
        // The share of health is kept across the boost: 100 of 200 is 0.5, so a boost of 1.5 makes
        // the maximum 300 and the health 150. A maximum of 0 counts as full, which avoids a
        // division by zero.
        const float ratio = savedMaxHealth != 0
                                ? static_cast<float>(savedHealth) / static_cast<float>(savedMaxHealth)
                                : 1.0f;
        const float boost = std::round(get(w, "hp_boost").asFloat() * 100.0f) / 100.0f;
        const int newMax = engine::truncateSaturating<int>(std::ceil(boost * static_cast<float>(savedMaxHealth)));
        u->setMaxHealth(newMax);
        u->setHealth(engine::truncateSaturating<int>(ratio * static_cast<float>(newMax)));
        u->resetHealthBars();
        // Read back from the unit, so `restoreData` compares against the health the unit really
        // holds after the change.
        healthAfterBoost = u->getHealth();
    }
    if (has(w, "scale_boost")) {
        savedScale = u->getScale();
        // The boost replaces the scale and does not multiply it, so undoing it needs the saved
        // value, not a division.
        u->setScale(get(w, "scale_boost").asFloat());
    }
    if (has(w, "immortal")) {
        savedImmortality = u->isInvulnerable();
        u->setInvulnerable(get(w, "immortal").asBool());
    }
}

// Factors are divided out, so what others multiplied in meanwhile survives: 1.0 taken to 0.5 here
// and doubled elsewhere to 1.0 goes back to 2.0. Prefixes, scale and invulnerability are set to
// the saved value, which overwrites a change made in between.
void GVModifierUnitMainData::restoreData() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    const ValueMap& w = workingData;
    if (has(w, "gain_armor")) {
        u->modifyArmor(-armourChange, get(w, "armor_type").asInt(), get(w, "armor_diff").asBool());
        // Cleared so that the same armour is not taken off twice.
        armourChange = 0;
    }
    if (has(w, "speed_factor") && get(w, "speed_factor").asFloat() != 0.0f) {
        u->setSpeedFactor(u->getSpeedFactor() / get(w, "speed_factor").asFloat());
    }
    if (has(w, "animation_walk_prefix")) {
        u->setWalkPrefix(savedWalkPrefix);
        u->clearWalkFacing();
    }
    if (has(w, "animation_idle_prefix")) {
        u->setIdlePrefix(savedIdlePrefix);
        u->clearWalkFacing();
    }
    if (has(w, "change_skill_level")) {
        const ValueMap& change = modifier_values::mapOf(get(w, "change_skill_level"));
        if (GVSkillBase* skill = u->getSkillBase(get(change, "id").asString())) skill->setLevel(savedSkillLevel);
    }
    if (has(w, "damage_factor") && get(w, "damage_factor").asFloat() != 0.0f) {
        u->setDamageFactor(u->getDamageFactor() / get(w, "damage_factor").asFloat());
    }
    if (has(w, "hp_boost")) {
        const int h = u->getHealth();
        const int m = u->getMaxHealth();
        u->setMaxHealth(savedMaxHealth);
        // Health untouched since the boost returns to the exact saved number, free of rounding.
        if (h == healthAfterBoost) {
            u->setHealth(savedHealth);
        } else {
            // Changed health keeps its share of the maximum: 75 of 300 is 0.25, so a saved maximum
            // of 200 gives 50. Rounding up keeps a unit with 1 of 300 at 1 instead of 0.
            const float share = m != 0 ? static_cast<float>(h) / static_cast<float>(m) : 1.0f;
            int health = engine::truncateSaturating<int>(std::ceil(share * static_cast<float>(savedMaxHealth)));
            if (health < 0) health = 1;
            u->setHealth(health);
        }
        u->resetHealthBars();
    }
    if (has(w, "scale_boost")) u->setScale(savedScale);
    if (has(w, "immortal")) u->setInvulnerable(savedImmortality);
}

// --- Skill data ---

bool GVModifierUnitSkillData::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    initialised = true;
    return true;
}

void GVModifierUnitSkillData::setLevel(int value) {
    // Takes the old factors out before `applyData` multiplies the new ones in; otherwise they
    // would pile up with each level.
    if (initialised) restoreData();
    GVModifier::setLevel(value);
    applyData();
}

void GVModifierUnitSkillData::remove() {
    if (removed) return;
    restoreData();
    initialised = false;
    GVModifier::remove();
}

void GVModifierUnitSkillData::setupFromData() {
    GVModifier::setupFromData();
    if (!has(workingData, "skills")) return;
    // This is a copy, so the resolved entries take effect only once they are written back below.
    engine::ValueVector skills = modifier_values::vectorOf(get(workingData, "skills"));
    // Resolved inside the working entry: the first set-up fixes the value,
    // and a later level keeps it.
    for (Value& item : skills) {
        if (item.getType() != Value::Type::MAP) continue;
        ValueMap& entry = item.asValueMap();
        if (has(entry, "cooldown_multiplier")) {
            entry["cooldown_multiplier"] = GVUtils::getFloatForLevel(level, get(entry, "cooldown_multiplier"));
        }
    }
    workingData["skills"] = skills;
}

void GVModifierUnitSkillData::applyData() {
    if (target == nullptr) return;
    for (const Value& item : modifier_values::vectorOf(get(workingData, "skills"))) {
        const ValueMap& entry = modifier_values::mapOf(item);
        const std::string id = get(entry, "skill_id").asString();
        // Looked up on the target and not through `getUnit`, so the target need not be a unit.
        GVSkillBase* skill = target->getSkillBase(id);
        if (skill == nullptr) {
            engine::log("GVModifierUnitSkillData: the target has no skill \"%s\"", id.c_str());
            continue;
        }
        // Two entries may name one skill: the factors build up.
        Saved& before = saved[id];
        const float cooldown = get(entry, "cooldown_multiplier").asFloat();
        if (has(entry, "cooldown_multiplier") && cooldown != 0.0f) {
            skill->multiplyCooldownFactor(cooldown);
            // The record gathers the product of the factors: entries of 0.5 and 0.8 for one skill
            // are both undone by a single division in `restoreData`. A factor of 0 is skipped, as
            // it could not be divided out.
            before.cooldown *= cooldown;
        }
        if (has(entry, "proyectile")) {
            skill->mergeDataShallow("proyectile", modifier_values::mapOf(get(entry, "proyectile")));
        }
        if (has(entry, "unit")) skill->assignDataValue("unit", get(entry, "unit"));
        // The value's type decides how it lands: plain values and lists are set under their key, a
        // map is merged into what the skill has there, and other types are ignored.
        for (const auto& [key, value] : modifier_values::mapOf(get(entry, "skill_data_override"))) {
            switch (value.getType()) {
                case Value::Type::INTEGER:
                case Value::Type::FLOAT:
                case Value::Type::DOUBLE:
                case Value::Type::BOOLEAN:
                case Value::Type::STRING:
                    skill->assignDataValue(key, value);
                    break;
                case Value::Type::VECTOR:
                    skill->setDataValue(key, value.asValueVector());
                    break;
                case Value::Type::MAP:
                    skill->mergeData(key, value.asValueMap());
                    break;
                default:
                    break;
            }
        }
        if (has(entry, "stats_data_override")) {
            skill->applyStatsData(modifier_values::mapOf(get(entry, "stats_data_override")));
        }
        const float range = get(entry, "range_multiplier").asFloat();
        if (has(entry, "range_multiplier") && range != 0.0f) {
            skill->multiplyRangeFactor(range);
            before.range *= range;
        }
        // Comes after the data and both factors have changed, here as in `restoreData`.
        skill->refreshLevelValues();
    }
}

// Works from `saved`, not from the entries, and so takes back the cooldown and range factors
// alone. A skill the target no longer has is passed over.
void GVModifierUnitSkillData::restoreData() {
    if (target == nullptr) return;
    for (auto& [id, before] : saved) {
        GVSkillBase* skill = target->getSkillBase(id);
        if (skill == nullptr) continue;
        skill->divideCooldownFactor(before.cooldown);
        // Left applied, the range factor would outlive the effect and grow
        // again at every level change.
        skill->divideRangeFactor(before.range);
        skill->refreshLevelValues();
    }
    // Without this, the next restore would divide by the old factors a second time.
    saved.clear();
}

// --- The hero's variant ---

bool ModifierUnitDataHeroMechOleg::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifierUnitMainData::init(targetObject, std::move(data), sourceObject)) return false;
    // Needs the base `init` first, which sets the target and the working data read here.
    showParts(true);
    if (target != nullptr) {
        target->getData()["walk_trail"] = get(workingData, "walk_trail");
        const ValueMap& trail = modifier_values::mapOf(get(workingData, "walk_trail"));
        if (GVUnit* hero = getUnit()) {
            // The trail record must already be in the target's data at this point, and the
            // cooldown is set after the refresh.
            hero->refreshWalkTrail();
            if (has(trail, "cooldown")) hero->setWalkTrailCooldown(get(trail, "cooldown").asFloat());
        }
    }
    return true;
}

void ModifierUnitDataHeroMechOleg::remove() {
    if (removed) return;
    // Done while the target is still attached; `GVModifier::remove` takes the modifier off it.
    showParts(false);
    if (target != nullptr) target->getData().erase("walk_trail");
    if (GVUnit* hero = getUnit()) hero->refreshWalkTrail();
    GVModifierUnitMainData::remove();
}

void ModifierUnitDataHeroMechOleg::showParts(bool shown) {
    if (target == nullptr || !has(workingData, "invisible_parts")) return;
    const GVRetainedList<GVGameObject> attached = get(workingData, "toggle_units").asBool()
                                                      ? target->getAttachedUnits()
                                                      : GVRetainedList<GVGameObject>();
    // These are plain pointers; the `attached` list holds the references and has to outlive the
    // loop.
    std::vector<GVGameObject*> bodies{target};
    bodies.insert(bodies.end(), attached.begin(), attached.end());
    for (const Value& part : modifier_values::vectorOf(get(workingData, "invisible_parts"))) {
        for (GVGameObject* body : bodies) {
            if (shown) {
                body->unmaskBodyPart(part.asString(), false);
            } else {
                body->maskBodyPart(part.asString());
            }
        }
    }
}

// --- The tower's unit ---

bool ModifierTowerMainData::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    initialised = true;
    return true;
}

void ModifierTowerMainData::setLevel(int value) {
    if (initialised) restoreData();
    GVModifier::setLevel(value);
    applyData();
}

void ModifierTowerMainData::remove() {
    if (removed) return;
    restoreData();
    initialised = false;
    GVModifier::remove();
}

// Finds the unit afresh on each call, so no pointer to it is kept between applying and restoring.
// Null when no prefix is given, the tower has no units, or the first one is not a `GVUnit`.
GVUnit* ModifierTowerMainData::changedUnit() const {
    if (target == nullptr || !has(workingData, "idle_prefix_unit")) return nullptr;
    // The tower keeps its units; the copy's references go with it.
    const GVRetainedList<GVGameObject> units = target->getAttachedUnits();
    return units.empty() ? nullptr : dynamic_cast<GVUnit*>(units.front());
}

void ModifierTowerMainData::applyData() {
    // This local hides the base's `unit` handle, which refers to the target itself and not to a
    // unit attached to it.
    if (GVUnit* unit = changedUnit()) {
        // On a level change the old prefix has been put back by now, so the value saved is not
        // this modifier's own.
        savedIdlePrefix = unit->getIdlePrefix();
        unit->setIdlePrefix(get(workingData, "idle_prefix_unit").asString());
    }
}

void ModifierTowerMainData::restoreData() {
    if (GVUnit* unit = changedUnit()) unit->setIdlePrefix(savedIdlePrefix);
}
