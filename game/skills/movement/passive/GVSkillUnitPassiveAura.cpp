/*
 * Runs an aura in pulses: canStart decides whether a pulse may run, and start applies the
 * modifiers, using applyAuraTo for the units. The validity check also does upkeep: isValidTarget
 * takes the modifier off a remembered unit that no longer qualifies, so a mere check can change
 * units and the affected list. The active flag spans pulses, so the start effects play only when
 * the aura switches on. canStart must come before start, since it handles the switch-off and,
 * unless the aura is inverted, the modifier on the owner.
 */
#include "game/skills/movement/passive/GVSkillUnitPassiveAura.h"

#include <algorithm>
#include <cmath>

#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveAura)

bool GVSkillUnitPassiveAura::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // Without "max_units" the limit is the largest 32-bit int, which in practice means no limit.
    maxUnits = skill_record::intOr(data, "max_units", 2147483647);
    inverted = skill_record::boolOr(data, "inverted", false);
    controlAffectedUnits = skill_record::boolOr(data, "control_affected_units", false);
    customRemove = skill_record::boolOr(data, "use_custom_remove_for_controled_units", false);
    active = false;
    framesOutsideCombat = 0;
    return true;
}

int GVSkillUnitPassiveAura::targetArmyOfOwner() const {
    const GVGameObject* self = getOwner();
    return GVLayerEntities::getTargetArmy(self != nullptr ? self->getArmyType() : 0, targetArmy);
}

bool GVSkillUnitPassiveAura::isInRange(const GVUnit* unit) const {
    const GVGameObject* self = getOwner();
    return self != nullptr &&
           GVUtils::isInsideRange(self->getPosition(), unit->getPosition(), 0.0f,
                                  static_cast<float>(const_cast<GVSkillUnitPassiveAura*>(this)->getRange()),
                                  Vec2());
}

bool GVSkillUnitPassiveAura::isAffected(const GVUnit* unit) const {
    // Entries are weak and may have expired to null, so unit must not be null here, or an expired
    // entry would match it.
    return std::any_of(affected.begin(), affected.end(),
                       [unit](const GVWeak<GVGameObject>& entry) { return entry.get() == unit; });
}

Value GVSkillUnitPassiveAura::withItems(const Value& description) {
    // Works on a copy, so the skill's own record stays as loaded and the items are put in afresh
    // for each application.
    Value copy = description;
    const ValueMap custom = getCustomData();
    if (!custom.empty() && has(custom, "items")) {
        tower_shot_effects::insertStatsItems(copy, get(custom, "items"));
    }
    return copy;
}

void GVSkillUnitPassiveAura::applyOnSelf(int atLevel) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !has(data, "modifier_on_self")) return;
    GVModifierFactory::getInstance()->applyModifiers(self, withItems(get(data, "modifier_on_self")),
                                                     atLevel, 0, GVModifierFactory::kNoArmy,
                                                     nullptr);
}

bool GVSkillUnitPassiveAura::canStart() {
    GVUnit* unit = dynamic_cast<GVUnit*>(getOwner());
    // An aura with visible parts switches off when health is above the rounded limit: with 0.5 and
    // a maximum of 200 the limit is 100, so 101 switches it off and 100 does not.
    const bool shouldSwitchOff =
        unit != nullptr && has(data, "visible_parts") && active && hasMaxHealthPercentage &&
        std::lround(static_cast<double>(maxHealthPercentage) * unit->getMaxHealth()) <
            unit->getHealth();
    if (!skill_record::boolOr(data, "dont_deactivate_in_combat", false)) {
        if (shouldSwitchOff) {
            setVisiblePartsShown(false);
            active = false;
            return false;
        }
    } else {
        const int extra = skill_record::intOr(data, "extra_frames_deactivation_outside_combat", 0);
        bool mayStop = true;
        // Counts canStart calls, not time: with 3 extra frames, three calls outside melee pass
        // before the fourth may switch the aura off. Melee sets the count back to 0 below.
        if (framesOutsideCombat < extra) {
            ++framesOutsideCombat;
            mayStop = false;
        }
        if (unit != nullptr && unit->isInMelee(false)) {
            framesOutsideCombat = 0;
        } else if (mayStop && shouldSwitchOff) {
            setVisiblePartsShown(false);
            active = false;
            return false;
        }
    }
    if (!GVSkill::canStart()) return false;
    // This check has a side effect: the owner gets its modifier as soon as the base check passes,
    // even if the scan below finds no unit and start does not follow. An inverted aura leaves this
    // to start.
    if (!inverted) applyOnSelf(level);
    GVLayerEntities* layer = GVLayerEntities::current();
    return layer != nullptr && layer->hasAtLeastUnits(targetArmyOfOwner(), 1, targetFilter, false);
}

void GVSkillUnitPassiveAura::start() {
    // Has to be tested before active is set below, or the start effects would never play.
    if (!active) playStartEffects();
    setVisiblePartsShown(true);
    active = true;
    resetCooldown();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (layer == nullptr) return;
    if (inverted && has(data, "modifier_on_self")) {
        int atLevel = level;
        // The number of units found replaces the skill level: three units give the owner's
        // modifier at level 3. With none found, the skill's own level stays.
        if (has(data, "level_with_max") &&
            layer->hasAtLeastUnits(targetArmyOfOwner(), 1, targetFilter, false)) {
            atLevel = static_cast<int>(
                layer->getUnitsInRange(targetArmyOfOwner(), 0, 0, targetFilter, false, false).size());
        }
        applyOnSelf(atLevel);
    }
    if (!has(data, "modifier")) return;
    layer->countUnits(
        targetArmyOfOwner(), maxUnits, [this](GVUnit* unit) { return applyAuraTo(unit); }, nullptr,
        false);
}

bool GVSkillUnitPassiveAura::applyAuraTo(GVUnit* unit) {
    // A false result needs no cleanup here, because isValidTarget has already forgotten a
    // remembered unit where that was due.
    if (!isValidTarget(unit)) return false;
    // The isAffected test keeps a unit that several pulses reach to a single entry.
    if (controlAffectedUnits && !isAffected(unit)) affected.emplace_back(unit);
    GVModifierFactory::getInstance()->applyModifiers(unit, withItems(get(data, "modifier")), level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    return true;
}

bool GVSkillUnitPassiveAura::isValidTarget(GVUnit* unit) {
    if (unit == nullptr) return false;
    if (GVSkill::isValidTarget(unit)) {
        if (isInRange(unit)) return true;
        // Comes before the forget below, so an out-of-range unit that fails this key test is
        // refused with the affected list unchanged.
        if (has(data, "modifier") && !unit->hasAllowedKeys(get(data, "modifier"))) return false;
        // A unit out of range that the aura never reached changes nothing.
        if (!controlAffectedUnits || !isAffected(unit)) return false;
        forget(unit);
    } else if (controlAffectedUnits && isAffected(unit)) {
        forget(unit);
    }
    // Once the list is empty, the inverted aura's owner loses its own modifier too. forget also
    // drops expired entries, so units that are gone do not hold this up.
    if (inverted && affected.empty()) {
        const Value& own = get(data, "modifier_on_self");
        if (GVGameObject* self = getOwner(); self && skill_record::isMap(own)) {
            self->removeModifierById(get(own.asValueMap(), "id").asString());
        }
    }
    return false;
}

void GVSkillUnitPassiveAura::removeModifierFrom(GVUnit* unit) {
    const Value& modifier = get(data, "modifier");
    if (!skill_record::isMap(modifier)) return;
    const std::string id = get(modifier.asValueMap(), "id").asString();
    if (!customRemove) {
        unit->removeModifierById(id);
        return;
    }
    // Ending a modifier may take it off the list at once: the unit walks a
    // held copy.
    unit->endModifierById(id);
}

void GVSkillUnitPassiveAura::forget(GVUnit* unit) {
    removeModifierFrom(unit);
    // Expired entries are swept out together with the unit: from A, an expired entry and B,
    // forgetting A leaves just B.
    affected.erase(std::remove_if(affected.begin(), affected.end(),
                                  [unit](const GVWeak<GVGameObject>& entry) {
                                      return entry.get() == unit || entry.get() == nullptr;
                                  }),
                   affected.end());
}

void GVSkillUnitPassiveAura::removeFromAllAffected() {
    if (!controlAffectedUnits) return;
    for (const GVWeak<GVGameObject>& entry : affected) {
        // The cast gives null for an expired entry as well as for an object that is not a unit, so
        // both are passed over.
        if (auto* unit = dynamic_cast<GVUnit*>(entry.get())) removeModifierFrom(unit);
    }
}

void GVSkillUnitPassiveAura::cancelActiveCustom() {
    removeFromAllAffected();
    setVisiblePartsShown(false);
    active = false;
}

// Takes the modifier off the remembered units as a cancel does, but leaves the visible parts as
// they are.
bool GVSkillUnitPassiveAura::onDeath(bool /*flag*/) {
    removeFromAllAffected();
    active = false;
    return true;
}

void GVSkillUnitPassiveAura::refreshLevelValues() {
    GVSkill::refreshLevelValues();
    if (has(data, "max_health_percentage")) {
        hasMaxHealthPercentage = true;
        // A fraction of maximum health, not a number out of 100: canStart multiplies it by
        // getMaxHealth.
        maxHealthPercentage = get(data, "max_health_percentage").asFloat();
    }
}

void GVSkillUnitPassiveAura::setVisiblePartsShown(bool shown) {
    GVGameObject* self = getOwner();
    const Value& parts = get(data, "visible_parts");
    // Without a "visible_parts" list nothing happens, so callers need not check for one first.
    if (self == nullptr || !skill_record::isList(parts)) return;
    for (const Value& part : parts.asValueVector()) {
        if (shown) {
            self->unmaskBodyPart(part.asString(), false);
        } else {
            self->maskBodyPart(part.asString());
        }
    }
}

void GVSkillUnitPassiveAura::playStartEffects() {
    const Value& effects = get(data, "effects_on_start");
    if (skill_record::isMap(effects)) {
        createStartEffect(effects.asValueMap());
    } else if (skill_record::isList(effects)) {
        for (const Value& entry : effects.asValueVector()) {
            if (skill_record::isMap(entry)) createStartEffect(entry.asValueMap());
        }
    }
}

void GVSkillUnitPassiveAura::createStartEffect(const ValueMap& record) {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    ValueMap copy = record;
    const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(copy, level);
    GVCommonObject* effect =
        GVCommonObjectFactory::getInstance()->createObject(resolved, self->getPosition(), nullptr, nullptr);
    if (effect == nullptr) return;
    // Flip and scale come from the skill's data, not from the effect's record, so they hold for
    // each of the start effects.
    if (skill_record::boolOr(data, "fx_flipped_x", false)) effect->setFlippedX(true);
    if (has(data, "fx_scale")) effect->setScale(get(data, "fx_scale").asFloat());
    const std::string layerName = get(resolved, "layer").asString();
    if (layerName == "parent") {
        // A child's position is relative to its parent, so the position given at creation has to
        // go back to zero, or the owner's position would count twice.
        effect->setPosition(Vec2());
        self->addChild(effect);
    } else if (engine::Node* layer = GVUtils::getLayerByName(layerName)) {
        layer->addChild(effect);
    }
}
