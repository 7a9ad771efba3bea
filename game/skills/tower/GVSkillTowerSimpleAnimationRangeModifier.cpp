/*
 * Applies the tower's modifier to units near it when the shot's action comes. execAction walks the
 * army it aims at and passes units to tryApplyModifier, which checks them with isValidTarget and
 * acceptsModifier, then applies the modifier or puts the unit into deferredUnits. After the walk
 * applyToDeferredUnits spends the places left on those kept units. deferredUnits is filled and
 * emptied within one execAction, and removeTarget takes a unit out of it if the unit goes away in
 * the meantime.
 */
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeModifier.h"

#include <algorithm>
#include <string>

#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVRetained.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

constexpr float kPredictionNodeSpacing = 8.0f;

std::string stringOf(const ValueMap& map, const char* key) {
    return has(map, key) ? get(map, key).asString() : std::string();
}

}  // namespace

GVSkillTowerSimpleAnimationRangeModifier* GVSkillTowerSimpleAnimationRangeModifier::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillTowerSimpleAnimationRangeModifier>(owner, std::move(record));
}

GVSkillTowerSimpleAnimationRangeModifier::~GVSkillTowerSimpleAnimationRangeModifier() = default;

bool GVSkillTowerSimpleAnimationRangeModifier::init(GVGameObject* ownerObject, ValueMap record) {
    // The base must run first: it fills data, from which both flags are read.
    if (!GVSkillTowerSimpleAnimationRange::init(ownerObject, std::move(record))) return false;
    preferBetterTargets = boolOr(data, "prefer_better_targets", false);
    excludeByModifierKey = boolOr(data, "exclude_targets_by_modifier_key", false);
    return true;
}

// For a list one acceptable entry is enough: if the first entry's key is already on the unit and
// exclusion is on, the second can still make it a target. applyModifierTo then passes on the whole
// list, not just the entry found here. An empty list, or a "modifier" that is neither list nor
// map, accepts no unit.
bool GVSkillTowerSimpleAnimationRangeModifier::acceptsModifier(GVUnit* unit) {
    const Value& modifier = get(data, "modifier");
    if (skill_record::isList(modifier)) {
        for (const Value& entry : modifier.asValueVector()) {
            if (!skill_record::isMap(entry)) continue;
            const ValueMap& description = entry.asValueMap();
            if (excludeByModifierKey && unit->hasModifierWithKey(stringOf(description, "key"))) {
                continue;
            }
            if (unit->isKeyAllowed(stringOf(description, "id"))) return true;
        }
        return false;
    }
    if (!skill_record::isMap(modifier)) return false;
    const ValueMap& description = modifier.asValueMap();
    if (excludeByModifierKey && unit->hasModifierWithKey(stringOf(description, "key"))) {
        return false;
    }
    return unit->isKeyAllowed(stringOf(description, "id"));
}

bool GVSkillTowerSimpleAnimationRangeModifier::isValidTarget(GVUnit* unit) {
    // The null check has to stay in front, since the later checks use the unit.
    if (unit == nullptr || !GVSkill::isValidTarget(unit) || !acceptsModifier(unit)) return false;
    const GVTower* tower = getTowerOwner();
    return tower != nullptr &&
           GVUtils::isInsideEllipse(
               getRange(), unit->predictPosition(true, kPredictionNodeSpacing, GVTarget::kLookAhead),
               tower->getRangeCenter());
}

void GVSkillTowerSimpleAnimationRangeModifier::execAction() {
    deferredUnits.clear();
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (ownerObject == nullptr || layer == nullptr) return;
    // Held through the walk: a modifier may take the tower's last reference.
    retain();
    layer->countUnits(GVLayerEntities::getTargetArmy(ownerObject->getArmyType(), targetArmy),
                      intOr(data, "max_units", 0),
                      [this](GVUnit* unit) { return tryApplyModifier(unit); },
                      [this](int count) { applyToDeferredUnits(count); }, false);
    deferredUnits.clear();
    release();
}

// Returning true means the unit has used up a place. A kept unit returns false, so it does not
// count towards "max_units" during the walk. Only a single modifier map can lead to keeping; with
// a list the modifier is applied at once.
bool GVSkillTowerSimpleAnimationRangeModifier::tryApplyModifier(GVUnit* unit) {
    if (!isValidTarget(unit)) return false;
    const Value& modifier = get(data, "modifier");
    if (preferBetterTargets && skill_record::isMap(modifier) &&
        unit->hasModifierWithId(stringOf(modifier.asValueMap(), "id"))) {
        deferredUnits.push_back(unit);
        return false;
    }
    applyModifierTo(unit);
    return true;
}

// With "max_units" 3, two units served in the walk and two kept, count starts at 2: the first kept
// unit gets the modifier, count becomes 3 and the second goes without. Kept units are not checked
// again for range.
void GVSkillTowerSimpleAnimationRangeModifier::applyToDeferredUnits(int count) {
    if (!preferBetterTargets) return;
    const int most = intOr(data, "max_units", 0);
    while (count < most && !deferredUnits.empty()) {
        // Held across the modifier, which may end it or drop it from the list.
        const GVRetained<GVUnit> unit(deferredUnits.front());
        // Taken out before the modifier runs, so a removeTarget for this unit during it finds
        // nothing to erase and the loop cannot meet the unit twice.
        deferredUnits.eraseAt(0);
        applyModifierTo(unit.get());
        ++count;
    }
}

void GVSkillTowerSimpleAnimationRangeModifier::applyModifierTo(GVUnit* unit) {
    if (!has(data, "modifier")) return;
    // The items go into a copy, so data keeps the plain modifier and repeated shots do not pile
    // items up in it.
    Value copy = get(data, "modifier");
    const ValueMap stats = getCustomData();
    if (has(stats, "items")) tower_shot_effects::insertStatsItems(copy, get(stats, "items"));
    GVModifierFactory::getInstance()->applyModifiers(unit, copy, level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
}

void GVSkillTowerSimpleAnimationRangeModifier::removeTarget(GVGameObject* object) {
    GVSkillTowerSimpleAnimationRange::removeTarget(object);
    // A modifier can end other units while the list is still in use; dropping them here keeps
    // applyToDeferredUnits from serving them later.
    const auto it = std::find(deferredUnits.begin(), deferredUnits.end(), object);
    if (it == deferredUnits.end()) return;
    deferredUnits.eraseAt(static_cast<size_t>(it - deferredUnits.begin()));
}
