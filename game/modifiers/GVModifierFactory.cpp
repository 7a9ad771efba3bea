/*
 * Turns modifier descriptions from the game data into modifiers on a target, through a table from
 * key to creating function. A description or a list of them enters through applyModifiers, which
 * hands each one to applyModifier; there it passes the target rules, army, state, armour and
 * chance tests before a modifier is refreshed or created. The table must be filled before
 * descriptions are applied, since an unknown key is just logged. The result of applyModifier does
 * not say whether a modifier was added: it says whether the rest of the list may go on.
 */
#include "game/modifiers/GVModifierFactory.h"

#include <new>

#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierDataChange.h"
#include "game/modifiers/GVModifierInstantDamage.h"
#include "game/modifiers/GVModifierLayer.h"
#include "game/modifiers/GVModifierShowAffected.h"
#include "game/modifiers/GVModifierLevitate.h"
#include "game/modifiers/GVModifierMultipliers.h"
#include "game/modifiers/GVModifierOnDamage.h"
#include "game/modifiers/GVModifierOverTime.h"
#include "game/modifiers/GVModifierPolymorph.h"
#include "game/modifiers/GVModifierShield.h"
#include "game/modifiers/GVModifierSilence.h"
#include "game/modifiers/GVModifierStun.h"
#include "game/modifiers/GVModifierTowerBlock.h"
#include "game/modifiers/GVModifierUnitState.h"
#include "game/modifiers/ModifierSilenceFinalBoss.h"
#include "game/modifiers/GVModifierSwapArmy.h"
#include "game/modifiers/ModifierUnitDodge.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

// The instance is built on the first call and shared by all callers, so a key registered or
// removed through it changes what everyone can create.
GVModifierFactory* GVModifierFactory::getInstance() {
    static GVModifierFactory instance;
    return &instance;
}

// The strings must match the "key" in the data exactly, capitals included, as in "flashHit". A new
// modifier class needs a line here, or a call to registerModifier, before data can name it.
void GVModifierFactory::initTable() {
    registerModifier("swap_army", createBasicInstance<GVModifierSwapArmy>);
    registerModifier("silence", createBasicInstance<GVModifierSilence>);
    registerModifier("instant_damage", createBasicInstance<GVModifierInstantDamage>);
    registerModifier("modifier_layer", createBasicInstance<GVModifierLayer>);
    registerModifier("modifier_show_affected", createBasicInstance<GVModifierShowAffected>);
    registerModifier("modifier_dodge", createBasicInstance<ModifierUnitDodge>);
    registerModifier("stun", createBasicInstance<GVModifierStun>);
    registerModifier("freeze", createBasicInstance<GVModifierFreeze>);
    registerModifier("levitate", createBasicInstance<GVModifierLevitate>);
    registerModifier("intimidation", createBasicInstance<GVModifierIntimidation>);
    registerModifier("inactive", createBasicInstance<GVModifierUnitInactive>);
    registerModifier("invisible", createBasicInstance<GVModifierUnitInvisible>);
    registerModifier("hide_shadow", createBasicInstance<GVModifierUnitHideShadow>);
    registerModifier("change_node", createBasicInstance<GVModifierUnitChangeNode>);
    registerModifier("stun_trapped", createBasicInstance<ModifierUnitTrapped>);
    registerModifier("tower_block", createBasicInstance<GVModifierTowerBlock>);
    registerModifier("flashHit", createBasicInstance<ModifierFlashHit>);
    registerModifier("silence_final_boss", createBasicInstance<ModifierSilenceFinalBoss>);
    registerModifier("damage_multiplier", createBasicInstance<GVModifierDamageMultiplier>);
    registerModifier("range_multiplier", createBasicInstance<GVModifierRangeMultiplier>);
    registerModifier("miss_chance", createBasicInstance<GVModifierMissChance>);
    registerModifier("receive_damage_multiplier", createBasicInstance<GVModifierReceiveDamage>);
    registerModifier("shield", createBasicInstance<GVModifierShield>);
    registerModifier("modifier_on_damage", createBasicInstance<GVModifierOnDamage>);
    registerModifier("damage_over_time", createBasicInstance<GVModifierOverTimeDamage>);
    registerModifier("heal", createBasicInstance<GVModifierOverTimeHeal>);
    registerModifier("damage_armor_over_time", createBasicInstance<GVModifierOverTImeArmorDamage>);
    registerModifier("overtime_damage_mult", createBasicInstance<GVModifierOverTimeDamageMultiplier>);
    registerModifier("add_modifier_overtime", createBasicInstance<GVModifierOverTimeAddModifier>);
    registerModifier("add_modifier_overtime_heal", createBasicInstance<GVModifierOverTimeAddModifierHeal>);
    registerModifier("unit_extra_data", createBasicInstance<GVModifierUnitMainData>);
    registerModifier("unit_extra_data_mech_oleg", createBasicInstance<ModifierUnitDataHeroMechOleg>);
    registerModifier("tower_main_data", createBasicInstance<ModifierTowerMainData>);
    registerModifier("unit_skill_data", createBasicInstance<GVModifierUnitSkillData>);
    registerModifier("polymorph", createBasicInstance<GVModifierPolymorph>);
}

// A key that is already present gets the new creator, so the last registration wins.
void GVModifierFactory::registerModifier(const std::string& key, GVModifierCreator creator) {
    creators_[key] = std::move(creator);
}

// An unknown key is ignored. Modifiers already on a target are not touched; just later creations
// under this key fail.
void GVModifierFactory::unregisterModifier(const std::string& key) { creators_.erase(key); }

void applyModifierDescriptions(GVGameObject* target, const Value& descriptions, int level,
                               int flags, int army, GVGameObject* source) {
    GVModifierFactory::getInstance()->applyModifiers(target, descriptions, level, flags, army,
                                                     source);
}

void GVModifierFactory::applyModifiers(GVGameObject* target, const Value& modifiers, int level,
                                       int flags, int army, GVGameObject* source) {
    if (target == nullptr) return;
    // The empty description limits this first check to immunity and death. Rules that depend on a
    // description, such as the one on inactive units, wait for applyModifier.
    if ((flags & kSkipTargetRules) == 0 && !checkTargetRules(target, {})) return;
    if (modifiers.getType() == Value::Type::VECTOR) {
        // A copy: applying may run code that changes the caller's record.
        const engine::ValueVector list = modifiers.asValueVector();
        for (const Value& entry : list) {
            // Ends the whole list, but entries before it stay applied.
            if (entry.getType() != Value::Type::MAP) {
                engine::log("GVModifierFactory: a modifier description is not a map");
                return;
            }
            // If the second of three entries is meant for another army, the first stays applied
            // and the third is not tried. An entry that merely loses its chance roll returns true,
            // and the third still gets its turn.
            if (!applyModifier(target, entry.asValueMap(), level, flags, army, source)) return;
        }
    } else if (modifiers.getType() == Value::Type::MAP) {
        applyModifier(target, modifiers.asValueMap(), level, flags, army, source);
    } else if (modifiers.getType() != Value::Type::NONE) {
        engine::log("GVModifierFactory: modifier descriptions are neither a map nor a list");
    }
}

// Returns false when the target rules, the army or the duplicate limit refuse the description,
// which stops a list. Other skips return true. The description is taken by value because its level
// and id are filled in below.
bool GVModifierFactory::applyModifier(GVGameObject* target, ValueMap d, int level, int flags,
                                      int army, GVGameObject* source) {
    if (target == nullptr) return false;
    if ((flags & kSkipTargetRules) == 0 && !checkTargetRules(target, d)) return false;
    // A level or id in the description wins over the defaults. The id falls back to the key, so
    // descriptions that name no id count as the same modifier in the lookups below when their keys
    // match.
    d["level"] = has(d, "level") ? get(d, "level").asInt() : level;
    d["id"] = has(d, "id") ? get(d, "id").asString() : get(d, "key").asString();
    const std::string key = get(d, "key").asString();
    const std::string id = get(d, "id").asString();

    // The wanted army is worked out from the given army and "target_army", so the test is left out
    // when no army was given.
    if (army != kNoArmy && has(d, "target_army")) {
        const int wanted = GVModifierHooks::get().targetArmy(army, get(d, "target_army").asInt());
        if (target->getArmyType() != wanted) return false;
    }
    if (!target->isKeyAllowed(key)) return true;
    if (has(d, "custom_fills")) {
        // Each named state must match: true asks for the value 1, false for 0. One mismatch skips
        // the modifier.
        for (const auto& [name, wanted] : modifier_values::mapOf(get(d, "custom_fills"))) {
            if (!target->hasStateValue(name, wanted.asBool() ? 1 : 0)) return true;
        }
    }
    if (!checkUnitConditions(target, d)) return true;
    // With a chance of 0.25 a draw of 0.2 goes on and one of 0.6 skips. The chance can differ by
    // level.
    if (has(d, "chance") && GVUtils::randomUnit() > GVUtils::getFloatForLevel(level, d["chance"])) {
        return true;
    }
    // The target keeps one modifier per id unless duplicates are allowed. With level 2 present, a
    // level 3 raises it, another level 2 restarts its duration and a level 1 changes nothing.
    if (GVModifier* existing = target->getModifierById(id, true);
        existing != nullptr && !get(d, "allow_duplicates").asBool()) {
        if (existing->getLevel() < level) {
            existing->setLevel(level);
        } else if (existing->getLevel() == level) {
            existing->startDuration();
        }
        return true;
    }
    // With a limit of 3, a fourth modifier of this id is refused.
    if (has(d, "duplicates_number") &&
        target->countModifiersWithId(id) >= get(d, "duplicates_number").asInt()) {
        return false;
    }
    const auto creator = creators_.find(key);
    if (creator == creators_.end()) {
        // Nothing is created; the rest of a vector still goes on.
        engine::log("GVModifierFactory: no modifier of key \"%s\"", key.c_str());
        return true;
    }
    GVModifier* modifier = creator->second(target, d, source);
    // One that is already done after its creation has nothing left to last for, so it is not
    // attached.
    if (modifier != nullptr && !modifier->isDone()) target->addModifier(modifier);
    return true;
}

// Targets that are not units pass. For units, immunity and death refuse whatever the description
// says; the other rules need a description.
bool GVModifierFactory::checkTargetRules(GVGameObject* target, const ValueMap& d) const {
    auto* unit = dynamic_cast<GVUnit*>(target);
    if (unit == nullptr) return true;
    if (unit->isModifierImmune()) return false;
    // Lifts the inactive test alone: a dead or immune unit is still refused.
    const bool force = get(d, "force_on_inactive").asBool();
    if (!d.empty() && !unit->isActive() && !force) return false;
    if (unit->isDead()) return false;
    if (!d.empty() && get(d, "exclude_boss").asBool() && (unit->isBoss() || unit->isWarlord())) {
        return false;
    }
    if (has(d, "excludes_targets") || has(d, "includes_targets")) {
        if (GVUtils::isNameExcluded(get(d, "excludes_targets"), get(d, "includes_targets"),
                                    unit->getName())) {
            return false;
        }
    }
    return true;
}

// A failure here skips just this modifier, while a failed target rule also ends the list.
bool GVModifierFactory::checkUnitConditions(GVGameObject* target, const ValueMap& d) const {
    auto* unit = dynamic_cast<GVUnit*>(target);
    if (unit == nullptr) return true;
    const std::string key = get(d, "key").asString();
    // Goes by key, not id, so a freeze with an id of its own is still refused for a boss or
    // warlord, while "stun_trapped" is not covered.
    if ((unit->isBoss() || unit->isWarlord()) && (key == "stun" || key == "freeze") &&
        !get(d, "stun_boss").asBool()) {
        return false;
    }
    if (!has(d, "unit_conditions")) return true;
    const ValueMap& conditions = modifier_values::mapOf(get(d, "unit_conditions"));
    if (!has(conditions, "armor")) {
        engine::log("GVModifierFactory: \"unit_conditions\" without an \"armor\" map");
        return true;
    }
    const ValueMap& c = modifier_values::mapOf(get(conditions, "armor"));
    // A nonzero "armor_type" compares magic armour; zero or a missing key compares ordinary
    // armour.
    const int armour = get(d, "armor_type").asInt() != 0 ? unit->getMagicArmor() : unit->getArmor();
    // "equal" settles the answer alone. Otherwise "greater" leaves its own number out and "less"
    // lets its own in: 10 and 50 together accept 11 to 50.
    if (has(c, "equal")) return armour == get(c, "equal").asInt();
    if (has(c, "greater") && armour <= get(c, "greater").asInt()) return false;
    if (has(c, "less") && armour > get(c, "less").asInt()) return false;
    return true;
}
