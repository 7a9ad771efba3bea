/*
 * Four modifiers that change a number on their target and take exactly that change back on
 * removal. Each remembers in "applied" what it put in, with 0 meaning nothing, so removal does not
 * depend on the current level or description. The first three apply from setupFromData, which can
 * run again: it takes the old value out before putting the new one in. The received damage
 * modifier applies once, in init. Factors are multiplied and divided, while the miss chance is
 * added and subtracted, so other modifiers' shares on the same target stay in place.
 */
#include "game/modifiers/GVModifierMultipliers.h"

#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVSkillBase.h"
#include "game/modifiers/GVModifiedTower.h"
#include "game/modifiers/GVModifierHooks.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

namespace {

// "id" wins over "key", so two descriptions of the same class can have separate override entries.
std::string modifierId(const ValueMap& data) {
    return has(data, "id") ? get(data, "id").asString() : get(data, "key").asString();
}

// The per-card override map for this modifier, or an empty map.
const ValueMap& statsEntry(const ValueMap& data) {
    const ValueMap& stats = modifier_values::mapOf(get(data, "stats_data"));
    return modifier_values::mapOf(get(stats, modifierId(data).c_str()));
}

void scale(GVGameObject* object, float m) {
    if (object != nullptr) object->setDamageFactor(object->getDamageFactor() * m);
}

}  // namespace

// --- Damage multiplier ---

bool GVModifierDamageMultiplier::init(GVGameObject* targetObject, ValueMap data,
                                      GVGameObject* sourceObject) {
    // The base init comes first because the subscription below needs target and description to be
    // set.
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    if (get(description, "use_divisor").asBool() && target != nullptr) {
        auraListener = engine::EventListenerCustom::create(
            "aura_size", [this](engine::EventCustom* event) { onAuraSize(event->getUserData()); });
        // This reference belongs to the modifier and is given back in dropAuraListener, so the
        // pointer stays valid even if the dispatcher lets go of the listener first.
        auraListener->retain();
        target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(auraListener, target);
    }
    return true;
}

// Covers a modifier destroyed without remove(): the listener's callback captures this and must not
// outlive it.
GVModifierDamageMultiplier::~GVModifierDamageMultiplier() { dropAuraListener(); }

void GVModifierDamageMultiplier::dropAuraListener() {
    if (auraListener == nullptr) return;
    // The target may already be gone; the listener lives in the one
    // dispatcher every node shares.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(auraListener);
    auraListener->release();
    auraListener = nullptr;
}

void GVModifierDamageMultiplier::onAuraSize(void* owner) {
    GVGameObject* from = getSource();
    // Events from every aura arrive here; the sender is matched by address, so only this
    // modifier's own source can change the divisor.
    if (from == nullptr || owner != static_cast<void*>(from)) return;
    GVModifierHooks& hooks = GVModifierHooks::get();
    if (!hooks.auraAffectedCount) return;
    // A modifier on a tower counts covered towers, otherwise covered units.
    const int count = hooks.auraAffectedCount(from, getTower() != nullptr);
    // An aura that covers nobody (or a source without one) leaves the share
    // as it is rather than dividing the bonus by zero.
    if (count <= 0 || count == divisor) return;
    divisor = count;
    // Running the setup again swaps the old share for one computed with the new divisor.
    setupFromData();
}

void GVModifierDamageMultiplier::setupFromData() {
    GVModifier::setupFromData();
    const ValueMap& entry = statsEntry(workingData);
    if (!entry.empty()) {
        if (has(entry, "multiplier")) {
            workingData["multiplier"] = GVUtils::getFloatForLevel(level, get(entry, "multiplier"));
        }
        if (has(entry, "duration")) {
            workingData["duration"] = GVUtils::getFloatForLevel(level, get(entry, "duration"));
            startDuration();
        }
    }
    // The multiplier is read from description below, so an override written to workingData has to
    // be copied back first.
    description = workingData;
    float v = GVUtils::getFloatForLevel(level, get(description, "multiplier"));
    // Only the part above 1 is shared out: a multiplier of 1.5 over 2 objects gives 0.5 / 2 + 1 =
    // 1.25 for each.
    if (get(description, "use_divisor").asBool()) v = (v - 1.0f) / static_cast<float>(divisor) + 1.0f;
    // A factor of 0 would wipe the damage and make the removal divide by
    // zero: such a level keeps what is applied.
    if (v == applied || v == 0.0f) return;
    // Must run before applied changes, since it divides by the old value. Going from 1.25 to 1.5
    // on a damage factor of 2 gives 2.5, back to 2, then 3.
    if (applied != 0.0f) removeFactor();
    applied = v;
    applyFactor();
}

void GVModifierDamageMultiplier::applyFactor() {
    GVGameObject* t = target;
    if (t == nullptr || applied == 0.0f) return;
    scale(t, applied);
    for (GVGameObject* attached : t->getAttachedUnits()) scale(attached, applied);
    // Soldiers are reached only through a tower that passes its modifiers on; a plain unit stops
    // after its attached objects.
    if (GVModifiedTower* tw = getTower(); tw != nullptr && tw->isModifierAffectingSoldiers()) {
        for (GVUnit* soldier : tw->getUnits()) {
            scale(soldier, applied);
            for (GVGameObject* attached : soldier->getAttachedUnits()) scale(attached, applied);
        }
    }
}

void GVModifierDamageMultiplier::removeFactor() {
    GVGameObject* t = target;
    if (t == nullptr || applied == 0.0f) return;
    // Cannot divide by zero, because the line above returns when nothing is applied.
    const float inverse = 1.0f / applied;
    if (GVModifiedTower* tw = getTower(); tw != nullptr && tw->isModifierAffectingSoldiers()) {
        for (GVUnit* soldier : tw->getUnits()) {
            scale(soldier, inverse);
            for (GVGameObject* attached : soldier->getAttachedUnits()) scale(attached, inverse);
        }
    }
    for (GVGameObject* attached : t->getAttachedUnits()) scale(attached, inverse);
    scale(t, inverse);
}

void GVModifierDamageMultiplier::remove() {
    if (removed) return;
    dropAuraListener();
    removeFactor();
    // With 0 stored, a later removeFactor does nothing, so the factor cannot be taken out twice.
    applied = 0.0f;
    GVModifier::remove();
}

// --- Range multiplier ---

void GVModifierRangeMultiplier::setupFromData() {
    GVModifier::setupFromData();
    // Read straight from the description for the level; "stats_data" is not consulted for range.
    const float v = GVUtils::getFloatForLevel(level, get(description, "multiplier"));
    if (v == applied || v == 0.0f) return;
    if (applied != 0.0f) removeFactor();
    applied = v;
    applyFactor();
}

void GVModifierRangeMultiplier::applyFactor() {
    if (target == nullptr || applied == 0.0f) return;
    // Objects without an attack skill are passed over, here and in removeFactor.
    if (GVSkillBase* skill = target->getAttackSkillBase()) skill->multiplyRangeFactor(applied);
    for (GVGameObject* attached : target->getAttachedUnits()) {
        if (GVSkillBase* skill = attached->getAttackSkillBase()) skill->multiplyRangeFactor(applied);
    }
}

void GVModifierRangeMultiplier::removeFactor() {
    if (target == nullptr || applied == 0.0f) return;
    for (GVGameObject* attached : target->getAttachedUnits()) {
        if (GVSkillBase* skill = attached->getAttackSkillBase()) skill->divideRangeFactor(applied);
    }
    if (GVSkillBase* skill = target->getAttackSkillBase()) skill->divideRangeFactor(applied);
}

void GVModifierRangeMultiplier::remove() {
    if (removed) return;
    // Has to come before applied is cleared, as removeFactor returns early on 0.
    removeFactor();
    applied = 0.0f;
    GVModifier::remove();
}

// --- Miss chance ---

void GVModifierMissChance::setupFromData() {
    GVModifier::setupFromData();
    const float v = GVUtils::getFloatForLevel(level, get(description, "miss_chance"));
    // Unlike the multipliers, 0 is a valid new value here: going from 0.3 to 0 subtracts 0.3 and
    // then adds nothing.
    if (v == applied) return;
    if (applied != 0.0f) removeChance();
    applied = v;
    applyChance();
}

void GVModifierMissChance::applyChance() {
    if (target == nullptr) return;
    for (GVSkillBase* skill : target->getSkillBases()) skill->addMissChance(applied);
    for (GVGameObject* attached : target->getAttachedUnits()) {
        for (GVSkillBase* skill : attached->getSkillBases()) skill->addMissChance(applied);
    }
}

void GVModifierMissChance::removeChance() {
    if (target == nullptr) return;
    // Subtracts the stored amount instead of resetting the chance, which keeps what other
    // modifiers added.
    for (GVSkillBase* skill : target->getSkillBases()) skill->addMissChance(-applied);
    for (GVGameObject* attached : target->getAttachedUnits()) {
        for (GVSkillBase* skill : attached->getSkillBases()) skill->addMissChance(-applied);
    }
}

void GVModifierMissChance::remove() {
    if (removed) return;
    removeChance();
    applied = 0.0f;
    GVModifier::remove();
}

// --- Received damage ---

bool GVModifierReceiveDamage::init(GVGameObject* targetObject, ValueMap data,
                                   GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    // Taken from workingData, where setupFromData puts the value for the level after any override.
    const float m = get(workingData, "damage_receive_multiplier").asFloat();
    GVUnit* u = getUnit();
    // A missing or zero factor would make every blow harmless and the
    // removal divide by zero: nothing is applied then.
    if (u != nullptr && m != 0.0f) {
        applied = m;
        u->setReceivedDamageFactor(u->getReceivedDamageFactor() * m);
    }
    return true;
}

void GVModifierReceiveDamage::setupFromData() {
    GVModifier::setupFromData();
    // Only prepares the value; the unit's factor is not touched here, so a later setup leaves the
    // applied one unchanged.
    workingData["damage_receive_multiplier"] =
        GVUtils::getFloatForLevel(level, get(description, "damage_receive_multiplier"));
    if (!has(workingData, "stats_data")) return;
    const ValueMap& stats = modifier_values::mapOf(get(workingData, "stats_data"));
    const std::string id = modifierId(workingData);
    // A copy, not a reference, because the fallback below may assign a different map to it.
    ValueMap entry = modifier_values::mapOf(get(stats, id.c_str()));
    if (entry.empty()) {
        // An id not found at the top level of the stats is looked up once more under "items".
        entry = modifier_values::mapOf(get(modifier_values::mapOf(get(stats, "items")), id.c_str()));
    }
    if (entry.empty()) return;
    if (has(entry, "damage_receive_multiplier")) {
        workingData["damage_receive_multiplier"] =
            GVUtils::getFloatForLevel(level, get(entry, "damage_receive_multiplier"));
    }
    if (has(entry, "duration")) {
        workingData["duration"] = GVUtils::getFloatForLevel(level, get(entry, "duration"));
    }
}

void GVModifierReceiveDamage::remove() {
    if (removed) return;
    if (GVUnit* u = getUnit(); u != nullptr && applied != 0.0f) {
        // With a factor of 0.5, a unit at 1.0 went to 0.5 in init and returns to 1.0 here.
        u->setReceivedDamageFactor(u->getReceivedDamageFactor() / applied);
    }
    applied = 0.0f;
    GVModifier::remove();
}
