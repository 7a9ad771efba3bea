/*
 * Places common objects at enemies in the tower's range when the shot's action comes. execAction
 * runs findTargets with the spacing rule of isValidTarget switched on, then either places the
 * single "fx" object at target or schedules spawnObjectsAt for several records, one after another.
 * Both ways end in spawnObject, which resolves the description for the current level and adds the
 * level's items. spacingOn and chosenPoints carry state between execAction and isValidTarget and
 * mean something only during that one search.
 */
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeObject.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/core/GVGameObject.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

constexpr float kPredictionNodeSpacing = 8.0f;

}  // namespace

GVSkillTowerSimpleAnimationRangeObject* GVSkillTowerSimpleAnimationRangeObject::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillTowerSimpleAnimationRangeObject>(owner, std::move(record));
}

bool GVSkillTowerSimpleAnimationRangeObject::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerSimpleAnimationRange::init(ownerObject, std::move(record))) return false;
    amountTargets = intOr(data, "amount_targets", 1);
    return true;
}

// Writes into the skill's own data, so spawnObjectsAt later reads objects that already hold the
// items. Without a "stats_data" map with "items", or without an "objects" list, data stays as it
// is.
void GVSkillTowerSimpleAnimationRangeObject::loadLevelValues() {
    GVSkillTowerSimpleAnimationRange::loadLevelValues();
    const Value& stats = get(data, "stats_data");
    if (!skill_record::isMap(stats) || !has(stats.asValueMap(), "items")) return;
    if (!skill_record::isList(get(data, "objects"))) return;
    // A copy, because stats refers into the same data that the next line changes.
    const Value items = get(stats.asValueMap(), "items");
    tower_shot_effects::insertStatsItems(data["objects"], items);
}

// Has a side effect while spacingOn is set: an accepted unit's predicted point is recorded and
// shuts out later units near it, so the order of the checks decides. If B lies near A, and C lies
// near B but not near A, then checking A, B, C accepts A and C, as the rejected B leaves no point
// behind.
bool GVSkillTowerSimpleAnimationRangeObject::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const GVTower* tower = getTowerOwner();
    if (tower == nullptr) return false;
    const Vec2 predicted =
        unit->predictPosition(true, kPredictionNodeSpacing, GVTarget::kLookAhead);
    if (!GVUtils::isInsideEllipse(getRange(), predicted, tower->getRangeCenter())) return false;
    if (spacingOn) {
        const int spacing = intOr(data, "distance_targets", 0);
        const bool crowded =
            std::any_of(chosenPoints.begin(), chosenPoints.end(), [&](const Vec2& chosen) {
                return GVUtils::isInsideEllipse(spacing, predicted, chosen);
            });
        if (crowded) return false;
        // Kept only for the action's own search: outside it the list would
        // grow with every target check.
        chosenPoints.push_back(predicted);
    }
    return true;
}

void GVSkillTowerSimpleAnimationRangeObject::execAction() {
    spacingOn = has(data, "distance_targets");
    chosenPoints.clear();
    findTargets();
    spacingOn = false;
    chosenPoints.clear();

    // A single target uses "fx" and is served at once; larger amounts use "objects" and the
    // delayed calls below.
    if (amountTargets <= 1) {
        if (target == nullptr) return;
        target->update(GVTarget::kLookAhead);
        if (skill_record::isMap(get(data, "fx"))) spawnObject(get(data, "fx").asValueMap(), target);
        return;
    }
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // The cast is sound because amountTargets is at least 2 here. With 4 wanted and 3 found, count
    // is 3 and the calls come after 0, 0.1 and 0.2 seconds.
    const size_t count = std::min(targets.size(), static_cast<size_t>(amountTargets));
    for (size_t i = 0; i < count; ++i) {
        // The delayed call holds its record, also when it never runs: the
        // next search replaces the list.
        GVTarget* record = targets[i];
        record->retain();
        // Copies of the callback share this one pointer, so the retain above is matched by exactly
        // one release, when the last copy is gone.
        const std::shared_ptr<GVTarget> held(record, [](GVTarget* r) { r->release(); });
        scheduleOn(ownerObject, spawnInterval * static_cast<float>(i),
                   [this, held] { spawnObjectsAt(held.get()); });
    }
}

void GVSkillTowerSimpleAnimationRangeObject::spawnObjectsAt(GVTarget* record) {
    if (record == nullptr) return;
    // The enemy may have moved since the search, so its position is worked out afresh before the
    // objects are placed.
    record->update(GVTarget::kLookAhead);
    if (!skill_record::isList(get(data, "objects"))) return;
    // A copy: an object made here may change the skill's data.
    const engine::ValueVector objects = get(data, "objects").asValueVector();
    for (const Value& entry : objects) {
        if (skill_record::isMap(entry)) spawnObject(entry.asValueMap(), record);
    }
}

void GVSkillTowerSimpleAnimationRangeObject::spawnObject(const ValueMap& description,
                                                         GVTarget* record) {
    if (record == nullptr) return;
    ValueMap copy = description;
    ValueMap definition = GameSettings::getInstance()->resolveDefinition(copy, level);
    // Set after resolving, so the skill's level replaces one that came with the definition.
    definition["level"] = level;
    const ValueMap stats = getCustomData();
    if (has(stats, "items")) definition["stats_data"] = get(stats, "items");
    const std::string pointName =
        has(data, "target_position_type") ? get(data, "target_position_type").asString() : "";
    GVGameObject* source = boolOr(data, "set_fx_caller", false) ? getOwner() : nullptr;
    tower_shot_effects::placeObject(definition, record, source,
                                    record->getPositionByName(pointName));
}
