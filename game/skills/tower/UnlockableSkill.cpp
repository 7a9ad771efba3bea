/*
 * Carries out tower upgrades from the keys of a skill record, where a missing key skips its step.
 * First apply and reapply share applySteps, and the flag passed in decides whether units, soldiers
 * and objects are made too. The power-up form puts modifiers on the owner before those steps; the
 * medal form swaps the tower's unit, then sends the other applied unlocks over the new one. Skills
 * and units are looked up by name each time and no pointer is kept, so removal finds its work
 * again from the same keys. The order of the steps matters, because later ones override earlier
 * ones.
 */
#include "game/skills/tower/UnlockableSkill.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/uikit/GVRetainedList.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVSkillTowerBaseAbility.h"
#include "game/towers/GVTower.h"
#include "game/units/GVSquad.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(UnlockableSkill)
VELMORA_DEFINE_SKILL_CREATE(UnlockablePowerUp)
VELMORA_DEFINE_SKILL_CREATE(UnlockeableSkillMedalHonor)

namespace {

// The skill `id` of `object`, switched on or off, when it has one.
void setSkillOn(GVGameObject* object, const std::string& id, bool on) {
    // A dummy skill is a switched-off one, hence the negation. A null object or an unknown id is
    // passed over silently.
    if (GVSkill* skill = object ? object->getSkill(id) : nullptr) skill->setDummy(!on);
}

// The tower's soldiers as game objects, held while the list lives.
GVRetainedList<GVGameObject> heldUnitsOf(GVTower* tower) {
    // The loops that call into soldiers' skills walk this copy, not the tower's own list, so a
    // change to that list cannot upset them, and the hold keeps each soldier alive until the loop
    // ends.
    GVRetainedList<GVGameObject> units;
    for (GVUnit* unit : tower->getUnits()) units.push_back(unit);
    return units;
}

// A status-effect description with "allow_duplicates" in every entry.
Value allowingDuplicates(Value powerUp) {
    // The value comes in by copy, so the flag never reaches the skill's own record. A single map
    // and a list of maps are both accepted; entries that are not maps stay as they are.
    if (skill_record::isMap(powerUp)) {
        powerUp.asValueMap()["allow_duplicates"] = true;
    } else if (skill_record::isList(powerUp)) {
        for (Value& entry : powerUp.asValueVector()) {
            if (skill_record::isMap(entry)) entry.asValueMap()["allow_duplicates"] = true;
        }
    }
    return powerUp;
}

// Hangs a unit made for `owner` on it as one of its parts: the unit stands
// at its offset from the owner, on the named point of the owner's body
// (the owner itself for an empty name), and reads its place through it.
void attachAsPart(GVGameObject* owner, GVUnit* unit, const std::string& point) {
    owner->addChild(unit);
    owner->addAttachedUnit(unit);
    unit->attachToParentPoint(point);
}

// Anything but a list gives no names, so a missing key makes the loops over parts do nothing.
std::vector<std::string> namesIn(const Value& list) {
    std::vector<std::string> names;
    if (!skill_record::isList(list)) return names;
    for (const Value& name : list.asValueVector()) names.push_back(name.asString());
    return names;
}

}  // namespace

// --- Unlockable skill ---

bool UnlockableSkill::init(GVGameObject* ownerObject, ValueMap record) {
    // The record is moved into the base here, so every later read has to go through data.
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    dummy = true;
    return true;
}

// Null when the owner is not a tower. Steps that need a tower test for this, while the others work
// on any game object.
GVTower* UnlockableSkill::tower() const { return dynamic_cast<GVTower*>(getOwner()); }

// Expects an owner, which applySteps has checked. An unknown id leaves the current ability
// running, because the return comes before anything is switched off.
void UnlockableSkill::switchToTargetSkill() {
    GVGameObject* ownerObject = getOwner();
    GVSkill* skill = ownerObject->getSkill(stringAt(data, "target_skill"));
    if (skill == nullptr) return;
    GVTower* ownerTower = tower();
    // Only an ability on a tower takes over the tower's ability slot and cooldown; any other skill
    // is just switched on at the end.
    if (auto* ability = dynamic_cast<GVSkillTowerBaseAbility*>(skill); ability && ownerTower) {
        if (GVSkillTowerBaseAbility* current = ownerTower->getAbility()) current->setDummy(true);
        ownerTower->setAbility(ability);
        // Base and running cooldown get the same value, so the new ability starts with a full
        // wait: a cooldown of 20 with a factor of 0.8 sets both to 16 seconds.
        const float seconds = ability->getCooldown() * ability->getCooldownFactor();
        ownerTower->setAbilityCooldownBase(seconds);
        ownerTower->setAbilityCooldown(seconds);
    }
    // Has to stay last: when the target is already the tower's current ability, the step above has
    // just switched it off, and this line turns it on again.
    skill->setDummy(false);
}

void UnlockableSkill::applyToUnits() {
    GVTower* ownerTower = tower();
    if (has(data, "target_skill_soldiers") && ownerTower) {
        const std::string id = stringAt(data, "target_skill_soldiers");
        // The unlock is applied to the soldier's skill before the skill is switched on;
        // removeUnlock undoes the two in the same order. Soldiers without the skill are skipped.
        for (GVGameObject* unit : heldUnitsOf(ownerTower)) {
            if (GVSkill* skill = unit->getSkill(id)) {
                skill->applyUnlock();
                skill->setDummy(false);
            }
        }
    }
    // Attached units belong to any game object, so unlike the soldiers' step this one does not
    // need a tower.
    if (has(data, "target_skill_units")) {
        const std::string id = stringAt(data, "target_skill_units");
        for (GVGameObject* unit : getOwner()->getAttachedUnits()) {
            if (GVSkill* skill = unit->getSkill(id)) {
                skill->applyUnlock();
                skill->setDummy(false);
            }
        }
    }
}

// Needs a tower owner, which both callers check first. It must run while the soldier still stands,
// since the new point is read from it; when no soldier is found the rally point stays where it
// was.
void UnlockableSkill::moveRallyPointTo(const std::string& soldierName, bool squadFirst) {
    GVTower* ownerTower = tower();
    GVUnit* soldier = ownerTower->findUnitByName(soldierName);
    if (soldier == nullptr) return;
    // The first source that applies wins: the squad's position if asked for and present, then the
    // soldier's own rally point if the record says so, then the position it is heading for.
    if (GVSquad* squad = squadFirst ? soldier->getSquad() : nullptr) {
        ownerTower->setRallyPoint(squad->getPosition());
    } else if (boolOr(data, "use_idle_position_for_rally_point", false)) {
        ownerTower->setRallyPoint(soldier->getRallyPoint());
    } else {
        ownerTower->setRallyPoint(soldier->getTargetPosition());
    }
}

void UnlockableSkill::changeSoldiers(const std::string& type) {
    GVTower* ownerTower = tower();
    if (ownerTower == nullptr) return;
    // A reference into the tower's own data, so the type written below is what the squad set-up
    // and soldier creation that follow can read.
    ValueMap& soldiers = ownerTower->getData()["soldiers"].asValueMap();
    const bool byName = boolOr(data, "change_soldiers_by_name", false);
    // Copied before the type is overwritten: with a change from "a" to "b" by name, the rally
    // point and the removal must still look for "a".
    const std::string current = stringAt(soldiers, "type");
    // Comes before the removal, because afterwards there would be no old soldier to take the point
    // from.
    if (boolOr(data, "change_rally_point", false)) moveRallyPointTo(byName ? current : "", true);
    ownerTower->removeUnits(byName ? current : "");
    soldiers["type"] = type;
    ownerTower->configureSquad();
    ownerTower->createSoldiers();
    // The fresh soldiers are brought to this unlock's level; the loop covers all units the tower
    // now lists, not just new ones.
    for (GVUnit* unit : ownerTower->getUnits()) unit->setLevel(level, level);
}

void UnlockableSkill::spawnUnit() {
    GVGameObject* ownerObject = getOwner();
    const ValueMap& entry = mapAt(data, "spawn_unit");
    // Only a warning: creation goes on, and the missing coordinates fall back to 0, 0.
    if (!has(entry, "offset")) {
        engine::log("%s: \"spawn_unit\" without \"offset\"; the unit stands on the tower",
                    getId().c_str());
    }
    const ValueMap& offset = mapAt(entry, "offset");
    const Vec2 at(skill_record::floatOr(offset, "x", 0.0f), skill_record::floatOr(offset, "y", 0.0f));
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(
        stringAt(entry, "unit"), nullptr, ownerObject->getArmyType(), 0, 0, level, at);
    if (unit == nullptr) return;
    ownerObject->addChildToBody(unit, "");
    // Held by the owner, and in its attached units, where the removal finds it.
    ownerObject->addAttachedUnit(unit);
    unit->attachToParentPoint("");
}

void UnlockableSkill::showParts() {
    GVGameObject* ownerObject = getOwner();
    const bool children = boolOr(data, "toggle_children", false);
    const bool units = boolOr(data, "toggle_units", false);
    for (const std::string& part : namesIn(get(data, "visible_parts"))) {
        // Created objects follow only when the owner's own part is shown; the call for attached
        // units always passes false.
        ownerObject->unmaskBodyPart(part, children);
        if (!units) continue;
        for (GVGameObject* unit : ownerObject->getAttachedUnits()) {
            unit->unmaskBodyPart(part, false);
        }
    }
}

void UnlockableSkill::hideParts() {
    GVGameObject* ownerObject = getOwner();
    const bool units = boolOr(data, "toggle_units", false);
    // A part in both lists ends hidden, because applySteps shows first and hides second.
    for (const std::string& part : namesIn(get(data, "invisible_parts"))) {
        ownerObject->maskBodyPart(part);
        if (!units) continue;
        for (GVGameObject* unit : ownerObject->getAttachedUnits()) unit->maskBodyPart(part);
    }
}

void UnlockableSkill::addObjects() {
    GVGameObject* ownerObject = getOwner();
    const Value& list = get(data, "add_objects");
    if (!skill_record::isList(list)) return;
    // Entries that are not maps, and objects the factory cannot make, are skipped without stopping
    // the rest.
    for (const Value& record : list.asValueVector()) {
        if (!skill_record::isMap(record)) continue;
        if (GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
                record.asValueMap(), Vec2(), nullptr, nullptr)) {
            ownerObject->addChild(object);
        }
    }
}

void UnlockableSkill::applyUnlock() { applySteps(true); }

void UnlockableSkill::reapplyUnlock() { applySteps(false); }

void UnlockableSkill::applySteps(bool withSpawns) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // Set before the steps run, so the unlock counts as applied even if some of its keys find
    // nothing to act on.
    unlockApplied = true;
    if (has(data, "target_skill")) switchToTargetSkill();
    // Runs after the ability switch so that it overrides the cooldown set there: if the switch
    // gave 16 seconds and this key says 12, the tower ends with 12.
    if (has(data, "cooldown_ability")) {
        if (GVTower* ownerTower = tower()) {
            const float seconds = get(data, "cooldown_ability").asFloat();
            ownerTower->setAbilityCooldownBase(seconds);
            ownerTower->setAbilityCooldown(seconds);
        }
    }
    // An id named both here and as the target skill ends switched off, since this step comes
    // second.
    if (has(data, "disable_skill")) setSkillOn(ownerObject, stringAt(data, "disable_skill"), false);
    applyToUnits();
    // These keys add to the tower, so a repeat for a later unit must leave them out.
    if (withSpawns && has(data, "change_soldiers")) {
        changeSoldiers(stringAt(data, "change_soldiers"));
    }
    if (withSpawns && has(data, "spawn_unit")) spawnUnit();
    showParts();
    hideParts();
    // Mixing a stored list with an empty one makes the conditional yield a temporary copy. The
    // loop keeps that copy alive, so the references into its entries hold until the loop ends.
    for (const Value& entry : skill_record::isList(get(data, "attach_points"))
                                  ? get(data, "attach_points").asValueVector()
                                  : ValueVector{}) {
        if (!skill_record::isMap(entry)) continue;
        const ValueMap& point = entry.asValueMap();
        ownerObject->runChildAnimation(stringAt(point, "id"), stringAt(point, "animation"),
                                       boolOr(point, "loop", false));
    }
    if (withSpawns && has(data, "add_objects")) addObjects();
}

void UnlockableSkill::removeUnlock() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    unlockApplied = false;
    if (has(data, "target_skill")) {
        if (GVSkill* skill = ownerObject->getSkill(stringAt(data, "target_skill"))) {
            skill->setDummy(true);
            if (!boolOr(data, "destroy_on_disable", false)) skill->onOwnerRemoved();
        }
    }
    if (has(data, "disable_skill")) setSkillOn(ownerObject, stringAt(data, "disable_skill"), true);
    GVTower* ownerTower = tower();
    // The id is captured by value because the string passed in is a temporary that is gone once
    // the returned function has been stored.
    const auto undo = [](const std::string& id) {
        return [id](GVGameObject* unit) {
            if (GVSkill* skill = unit->getSkill(id)) {
                skill->removeUnlock();
                skill->setDummy(true);
            }
        };
    };
    if (has(data, "target_skill_soldiers") && ownerTower) {
        const auto undoSoldier = undo(stringAt(data, "target_skill_soldiers"));
        for (GVGameObject* unit : heldUnitsOf(ownerTower)) undoSoldier(unit);
    }
    if (has(data, "target_skill_units")) {
        const auto undoUnit = undo(stringAt(data, "target_skill_units"));
        for (GVGameObject* unit : ownerObject->getAttachedUnits()) undoUnit(unit);
    }
    if (has(data, "change_soldiers") && ownerTower) {
        // This is the type the unlock brought in, not the one it replaced. The old type is not put
        // back here.
        const std::string type = stringAt(data, "change_soldiers");
        const bool byName = boolOr(data, "change_soldiers_by_name", false);
        // Again before the removal, while a soldier of this type can still be found.
        if (boolOr(data, "change_rally_point", false)) moveRallyPointTo(byName ? type : "", false);
        if (byName) ownerTower->removeUnits(type);
    }
    if (has(data, "spawn_unit")) {
        const std::string name = stringAt(mapAt(data, "spawn_unit"), "unit");
        for (GVGameObject* unit : ownerObject->getAttachedUnits()) {
            // Attached units may be other kinds of game object; those, and units with another
            // name, are left alone.
            auto* spawned = dynamic_cast<GVUnit*>(unit);
            if (spawned == nullptr || spawned->getName() != name) continue;
            ownerObject->removeAttachedUnit(spawned);
            spawned->remove(false);
        }
    }
}

// --- Power-up ---

void UnlockablePowerUp::applyUnlock() {
    // The effects go on before the shared steps. They sit in a method of their own so the medal
    // can renew them without a full apply.
    applyPowerUp();
    UnlockableSkill::applyUnlock();
}

void UnlockablePowerUp::applyPowerUp() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !has(data, "power_up")) return;
    // The stacking flag lets an effect be added although the owner may already carry the same one.
    GVModifierFactory::getInstance()->applyModifiers(
        ownerObject, allowingDuplicates(get(data, "power_up")), level,
        GVModifierFactory::kSkipTargetRules, GVModifierFactory::kNoArmy, nullptr);
    notifyInfoChanged();
}

void UnlockablePowerUp::removeUnlock() {
    if (GVGameObject* ownerObject = getOwner(); ownerObject && has(data, "power_up")) {
        const Value& powerUp = get(data, "power_up");
        // Mirrors the two shapes accepted on apply, a map or a list of maps. Effects are found by
        // "id", so an entry needs one to be taken off again.
        if (skill_record::isMap(powerUp)) {
            ownerObject->removeModifiersById(get(powerUp.asValueMap(), "id"));
        } else if (skill_record::isList(powerUp)) {
            for (const Value& entry : powerUp.asValueVector()) {
                if (skill_record::isMap(entry)) {
                    ownerObject->removeModifiersById(get(entry.asValueMap(), "id"));
                }
            }
        }
    }
    UnlockableSkill::removeUnlock();
}

// --- Medal of honour ---

void UnlockeableSkillMedalHonor::applyUnlock() {
    GVTower* ownerTower = tower();
    if (ownerTower == nullptr) return;
    // This also strips the effects of earlier power-ups, which is why the loop below applies them
    // again.
    ownerTower->removeAllModifiers();
    // Set before the checks that can return early, so a tower without usable "units" still counts
    // this unlock as applied.
    unlockApplied = true;

    const Value& entries = get(ownerTower->getData(), "units");
    if (!skill_record::isList(entries) || entries.asValueVector().empty() ||
        !skill_record::isMap(entries.asValueVector().front())) {
        engine::log("%s: the tower \"%s\" has no \"units\" to decorate", getId().c_str(),
                    ownerTower->getName().c_str());
        return;
    }
    // Only the first unit leaves its parent; the list lets go of them all.
    {
        // The list holds its own references, so the units stay alive while the first leaves its
        // parent and the tower forgets them all.
        const GVRetainedList<GVGameObject> carried = ownerTower->getAttachedUnits();
        if (!carried.empty()) carried.front()->removeFromParentAndCleanup(true);
        ownerTower->clearAttachedUnits();
    }

    const ValueMap& entry = entries.asValueVector().front().asValueMap();
    const std::string key = stringAt(entry, "key");
    // A copy, so the decorated animations replace those of this one unit and the shared unit
    // settings stay unchanged.
    ValueMap definition = mapAt(GameSettings::getInstance()->unitsSettings, key.c_str());
    definition["animations"] = get(data, "unit_animations");
    const ValueMap& position = mapAt(entry, "position");
    GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
        key, definition, nullptr, ownerTower->getArmyType(), 0, 0, level,
        Vec2(skill_record::floatOr(position, "x", 0.0f), skill_record::floatOr(position, "y", 0.0f)));
    if (unit != nullptr) attachAsPart(ownerTower, unit, stringAt(entry, "attach_point"));

    // The other applied unlocks run again to reach the new unit.
    // Without their spawning keys: run twice they double units and objects and remake the soldiers.
    for (const std::string& other : ownerTower->getAppliedUnlockKeys()) {
        // The medal's own parts and effects are handled after the loop.
        if (other == getId()) continue;
        GVSkill* skill = ownerTower->getSkill(other);
        if (auto* unlock = dynamic_cast<UnlockableSkill*>(skill)) {
            // The power-up's effects need their own call, because reapplyUnlock goes straight to
            // the shared steps and would leave them out.
            if (auto* powerUp = dynamic_cast<UnlockablePowerUp*>(unlock)) powerUp->applyPowerUp();
            unlock->reapplyUnlock();
        } else if (skill) {
            skill->applyUnlock();
        }
    }
    // Runs after the other unlocks, so a part that one of them hid again is shown if the medal
    // lists it.
    showParts();
    if (has(data, "power_up")) {
        GVModifierFactory::getInstance()->applyModifiers(ownerTower, get(data, "power_up"), level,
                                                         GVModifierFactory::kSkipTargetRules,
                                                         GVModifierFactory::kNoArmy, nullptr);
        notifyInfoChanged();
    }
}

// Only the flag is cleared: the decorated unit and the effects stay on the tower.
void UnlockeableSkillMedalHonor::removeUnlock() { unlockApplied = false; }
