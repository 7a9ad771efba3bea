/*
 * Holds two skills that give modifiers to towers. The first starts when one valid tower is in
 * range, and its execAction places a decal and applies the modifier. The second works in pulses:
 * start applies one modifier to towers and, if the record has it, another to units, and counts
 * both so that it can announce a change in their number. In both skills the scans that apply
 * modifiers test each target again, so nothing is carried over from canStart.
 */
#include "game/skills/movement/passive/GVTowerTargetingSkills.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/towers/GVTower.h"
#include "game/towers/TowerGhost.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillTargetTowerAnimationModifier)
VELMORA_DEFINE_SKILL_CREATE(GVSkillTargetTowerPasiveAura)

namespace {

// The record with the skill's resolved "items" as its "stats_data".
Value withItems(const Value& description, const ValueMap& custom) {
    // Changes a copy, so the description in the skill's data does not pick up the inserted items.
    Value copy = description;
    if (!custom.empty() && has(custom, "items")) {
        tower_shot_effects::insertStatsItems(copy, get(custom, "items"));
    }
    return copy;
}

int armyAimedBy(const GVGameObject* owner, int mode) {
    // Without an owner, army 0 stands in, so the two towerArmy methods need no null check of their
    // own.
    return GVLayerEntities::getTargetArmy(owner != nullptr ? owner->getArmyType() : 0, mode);
}

}  // namespace

// --- tower modifier ---

bool GVSkillTargetTowerAnimationModifier::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    // One tower unless the record says otherwise, whereas the aura below starts from a practically
    // unlimited number.
    maxTowers = skill_record::intOr(data, "max_towers", 1);
    const Value& decal = get(data, "decal");
    // Both nested maps are checked, so a decal without an offset leaves decalOffset at its
    // starting value.
    if (skill_record::isMap(decal) && skill_record::isMap(get(decal.asValueMap(), "offset"))) {
        const ValueMap& offset = get(decal.asValueMap(), "offset").asValueMap();
        decalOffset = Vec2(skill_record::floatOr(offset, "x", 0.0f),
                           skill_record::floatOr(offset, "y", 0.0f));
    }
    return true;
}

int GVSkillTargetTowerAnimationModifier::towerArmy() const {
    return armyAimedBy(getOwner(), targetArmy);
}

bool GVSkillTargetTowerAnimationModifier::isValidTowerInRange(GVGameObject* tower) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !isValidTargetObject(tower)) return false;
    // Without a "range" key distance does not matter: a tower that passes the base test is valid
    // wherever it stands.
    if (!has(data, "range")) return true;
    return GVUtils::isInsideRange(self->getTargetPosition(), tower->getPosition(), 0.0f,
                                  get(data, "range").asFloat(), Vec2());
}

bool GVSkillTargetTowerAnimationModifier::canStart() {
    GVLayerEntities* layer = GVLayerEntities::current();
    if (!GVSkillUnitAnimation::canStart() || layer == nullptr) return false;
    // One valid tower is enough to start; which towers get the modifier is settled anew in
    // execAction.
    return layer->hasAtLeastTowers(towerArmy(), 1,
                                   [this](GVTower* tower) { return isValidTowerInRange(tower); });
}

bool GVSkillTargetTowerAnimationModifier::applyTowerModifier(GVTower* tower) {
    // The test and the modifier go together: true comes back only after the modifier was applied,
    // so the scan is not told of a tower that was skipped.
    if (!isValidTowerInRange(tower)) return false;
    GVModifierFactory::getInstance()->applyModifiers(tower, withItems(get(data, "modifier"), getCustomData()),
                                                     level, 0, GVModifierFactory::kNoArmy, nullptr);
    return true;
}

void GVSkillTargetTowerAnimationModifier::execAction() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return;
    if (skill_record::isMap(get(data, "decal"))) {
        ValueMap record = get(data, "decal").asValueMap();
        const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(record, level);
        Vec2 offset = decalOffset;
        // Mirrors the decal with its owner: an offset of (10, 4) becomes (-10, 4) when the owner
        // faces the other way.
        if (self->isFlippedX()) offset.x = -offset.x;
        GVCommonObject* decal = GVCommonObjectFactory::getInstance()->createObject(
            resolved, self->getPosition() + offset, nullptr, nullptr);
        if (decal != nullptr) {
            scene->addDecal(decal);
            GVStage::gradeColours(decal);
        }
    }
    // Given once per action and before the scan, so it does not depend on how many towers are
    // reached.
    addExperience();
    const Vec2 at = self->getPosition();
    // The scan's result is not used; the work is done by the callback as the scan visits the
    // towers.
    scene->hasAtLeastTowersNear(
        towerArmy(), maxTowers, [this](GVTower* tower) { return applyTowerModifier(tower); },
        skill_record::boolOr(data, "random_search", false), at.x, at.y);
}

// --- tower aura ---

bool GVSkillTargetTowerPasiveAura::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    maxTowers = skill_record::intOr(data, "max_towers", 2147483647);
    maxUnits = skill_record::intOr(data, "max_units", 2147483647);
    marker = GameSettings::getInstance()->getDefinition("modifier_show_affected", 1);
    // The marker is a copy of a general definition with its duration set to 0 and its effects
    // taken from this skill's modifier. It is prepared once here, and showAffected applies it.
    marker["duration"] = 0;
    const Value& modifier = get(data, "modifier");
    if (skill_record::isMap(modifier)) marker["effects"] = get(modifier.asValueMap(), "effects");
    affectedTowers = 0;
    affectedUnits = 0;
    return true;
}

int GVSkillTargetTowerPasiveAura::towerArmy() const { return armyAimedBy(getOwner(), targetArmy); }

// Measures from the owner's target position, and without an owner nothing is in range.
bool GVSkillTargetTowerPasiveAura::isInsideRange(const Vec2& point, int width) const {
    const GVGameObject* self = getOwner();
    return self != nullptr && GVUtils::isInsideRange(self->getTargetPosition(), point, 0.0f,
                                                     static_cast<float>(width), Vec2());
}

bool GVSkillTargetTowerPasiveAura::isValidAuraTower(GVGameObject* tower) {
    if (tower == nullptr || !isValidTargetObject(tower)) return false;
    const Value& fills = get(data, "custom_fills_towers");
    if (skill_record::isMap(fills)) {
        // The tower has to match each listed state: with "a" true and "b" false it needs a at 1
        // and b at 0, and the first mismatch rejects it.
        for (const auto& [name, wanted] : fills.asValueMap()) {
            if (!tower->hasStateValue(name, wanted.asBool() ? 1 : 0)) return false;
        }
    }
    if (excludeMe && tower == getOwnerTower()) return false;
    return isInsideRange(tower->getTargetPosition(), getRange());
}

bool GVSkillTargetTowerPasiveAura::isValidAuraUnit(GVGameObject* object) {
    // The cast gives null for a null object and for one that is not a unit, so both are refused
    // here.
    auto* unit = dynamic_cast<GVUnit*>(object);
    if (unit == nullptr || !isValidTarget(unit)) return false;
    if (!unit->hasAllowedKeys(get(data, "modifier"))) return false;
    return isInsideRange(unit->getAnchorWorldPosition(), getRange());
}

bool GVSkillTargetTowerPasiveAura::canStart() {
    GVLayerEntities* layer = GVLayerEntities::current();
    if (!GVSkill::canStart() || layer == nullptr) return false;
    // With "not_on_ghost" set, the aura does not start while its owner is a TowerGhost.
    if (skill_record::boolOr(data, "not_on_ghost", false) &&
        dynamic_cast<TowerGhost*>(getOwner()) != nullptr) {
        return false;
    }
    // Towers are tried first and one is enough; units are searched only when no tower is valid and
    // the record has "modifier_units".
    if (layer->hasAtLeastTowers(towerArmy(), 1,
                                [this](GVTower* tower) { return isValidAuraTower(tower); })) {
        return true;
    }
    return has(data, "modifier_units") &&
           layer->hasAtLeastUnits(towerArmy(), 1,
                                  [this](GVUnit* unit) { return isValidAuraUnit(unit); },
                                  canIncludeUntargetables);
}

void GVSkillTargetTowerPasiveAura::start() {
    resetCooldown();
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (self == nullptr || scene == nullptr || layer == nullptr) return;
    // Taken before the counts are cleared, to be compared with the new sum at the end. Only the
    // sum matters: 3 towers followed by 2 towers and 1 unit is no change.
    const int previous = affectedTowers + affectedUnits;
    affectedTowers = 0;
    affectedUnits = 0;
    const Vec2 at = self->getPosition();
    // Built once per pulse and lent to the callback by reference, so the scan has to finish before
    // this method returns.
    const Value modifier = withItems(get(data, "modifier"), getCustomData());
    scene->hasAtLeastTowersNear(
        towerArmy(), maxTowers,
        [this, self, &modifier](GVTower* tower) {
            if (!isValidAuraTower(tower)) return false;
            GVModifierFactory::getInstance()->applyModifiers(tower, modifier, level, 0,
                                                             GVModifierFactory::kNoArmy, self);
            ++affectedTowers;
            return true;
        },
        false, at.x, at.y);
    if (has(data, "modifier_units")) {
        const Value unitModifier = withItems(get(data, "modifier_units"), getCustomData());
        layer->countUnits(
            towerArmy(), maxUnits,
            [this, &unitModifier](GVUnit* unit) {
                if (!isValidAuraUnit(unit)) return false;
                GVModifierFactory::getInstance()->applyModifiers(unit, unitModifier, level, 0,
                                                                 GVModifierFactory::kNoArmy, nullptr);
                ++affectedUnits;
                return true;
            },
            nullptr, canIncludeUntargetables);
    }
    // Has to come after both scans, because the two counts grow inside their callbacks.
    if (skill_record::boolOr(data, "update_modifier_divisor", false) &&
        affectedTowers + affectedUnits != previous) {
        postSizeChange();
    }
}

void GVSkillTargetTowerPasiveAura::postSizeChange() {
    GVGameObject* self = getOwner();
    if (self == nullptr || self->getLinkedNode() == nullptr) return;
    // The event goes out after a delay, so its listeners do not run inside start. The owner is
    // fetched again at that time, because it may be gone by then.
    scheduleOn(self->getLinkedNode(), kSizeEventDelay, [this] {
        if (GVGameObject* owner = getOwner()) {
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("aura_size", owner);
        }
    });
}

void GVSkillTargetTowerPasiveAura::showAffected() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr) return;
    // Previews the next level: at level 1, the towers within the range of level 2 are marked. The
    // range comes from baseData, read for that level, and not from getRange, which the pulses use.
    const int nextRange = GVUtils::getIntForLevel(level + 1, get(baseData, "range"));
    const Vec2 at = self->getPosition();
    scene->hasAtLeastTowersNear(
        towerArmy(), maxTowers,
        [this, nextRange](GVTower* tower) {
            if (!isValidTargetObject(tower)) return false;
            if (excludeMe && tower == getOwnerTower()) return false;
            if (!isInsideRange(tower->getTargetPosition(), nextRange)) return false;
            // Applies the marker alone and leaves affectedTowers untouched, so a preview does not
            // make the next pulse report a changed size.
            GVModifierFactory::getInstance()->applyModifiers(tower, Value(marker), 0, 0,
                                                             GVModifierFactory::kNoArmy, nullptr);
            return true;
        },
        false, at.x, at.y);
}
