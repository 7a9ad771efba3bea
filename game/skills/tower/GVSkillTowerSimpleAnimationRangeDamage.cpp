/*
 * Resolves a tower's shot as a single hit on its whole range ellipse instead of firing bullets.
 * The damage range comes from applyStatsData and the effect points from addDecoration, so both
 * have to run before execAction has anything to deal or anywhere to draw. execAction does not call
 * the parent's version: it merges the stats' items into the modifier and effect records, scales
 * the damage, hits the area through the entities layer and ends with spawnHitEffects. That last
 * step reads the same data map the merge has just changed.
 */
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeDamage.h"

#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/GVTowerShotEffects.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Where the decals and effects of a cast go: four points toward the path
// or ten around the tower near it.
constexpr int kTowardPathCount = 4;
constexpr int kTowardPathRadius = 160;
constexpr int kTowardPathMargin = 20;
// Squared distances: 16 is 4 squared, and the 900 used near the path is 30 squared.
constexpr float kTowardPathDistanceSquared = 16.0f;
constexpr int kNearPathCount = 10;
constexpr int kNearPathInner = 190;
constexpr int kNearPathOuter = 220;
constexpr float kNearPathDistanceSquared = 900.0f;

}  // namespace

GVSkillTowerSimpleAnimationRangeDamage* GVSkillTowerSimpleAnimationRangeDamage::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillTowerSimpleAnimationRangeDamage>(owner, std::move(record));
}

// The record is moved into the parent's init, so the fields are read from data afterwards. Missing
// keys give damage type 0, no ignored armour points and units that may explode. The damage range
// is not read here, so a "damage" key in the record alone leaves both ends at 0.
bool GVSkillTowerSimpleAnimationRangeDamage::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerSimpleAnimationRange::init(ownerObject, std::move(record))) return false;
    damageType = intOr(data, "damage_type", 0);
    ignoreArmorPoints = intOr(data, "ignore_armor_points", 0);
    shouldExplodeUnits = boolOr(data, "should_explode_units", true);
    return true;
}

// Stats without a damage key leave the current range as it was. Otherwise the old keys are erased
// from both maps first, so that a former "damage" cannot linger beside a new "damage_min".
void GVSkillTowerSimpleAnimationRangeDamage::applyStatsData(ValueMap override) {
    GVSkillTowerSimpleAnimationRange::applyStatsData(std::move(override));
    const ValueMap stats = getCustomData();
    if (!has(stats, "damage") && !has(stats, "damage_min") && !has(stats, "damage_max")) return;
    for (const char* key : {"damage", "damage_min", "damage_max"}) {
        baseData.erase(key);
        data.erase(key);
    }
    if (has(stats, "damage")) {
        const int damage = get(stats, "damage").asInt();
        data["damage"] = damage;
        damageMin = damage;
        damageMax = damage;
    }
    // The separate bounds come after "damage" and win over it: "damage" 40 with "damage_max" 60
    // gives 40 to 60. A bound that is absent keeps the value it had.
    if (has(stats, "damage_min")) damageMin = get(stats, "damage_min").asInt();
    if (has(stats, "damage_max")) damageMax = get(stats, "damage_max").asInt();
}

// The points are computed from the range at this moment and kept in effectPoints; execAction
// reuses them for each shot. With a range of 200 the call toward the path is given 180.
void GVSkillTowerSimpleAnimationRangeDamage::addDecoration(float x, float y) {
    GVSkillTowerSimpleAnimationRange::addDecoration(x, y);
    const GVTower* tower = getTowerOwner();
    if (tower == nullptr) return;
    if (boolOr(data, "spawn_on_path_fx", false)) {
        effectPoints = tower->placePointsTowardPath(kTowardPathCount, kTowardPathRadius,
                                                    getRange() - kTowardPathMargin,
                                                    kTowardPathDistanceSquared, 0.0f);
    } else {
        effectPoints = tower->placePointsNearPath(kNearPathCount, kNearPathInner, kNearPathOuter,
                                                  kNearPathDistanceSquared);
    }
}

// The decorations appear when the cast starts, not at the hit. Entries that are not maps are
// skipped, and one without an "offset" is placed at the owner's own position.
void GVSkillTowerSimpleAnimationRangeDamage::start() {
    GVSkillTowerSimpleAnimationRange::start();
    const GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !skill_record::isList(get(data, "decos"))) return;
    for (const Value& entry : get(data, "decos").asValueVector()) {
        if (!skill_record::isMap(entry)) continue;
        const ValueMap& deco = entry.asValueMap();
        Vec2 point = ownerObject->getPosition();
        if (skill_record::isMap(get(deco, "offset"))) {
            const ValueMap& offset = get(deco, "offset").asValueMap();
            point += Vec2(static_cast<float>(intOr(offset, "x", 0)),
                          static_cast<float>(intOr(offset, "y", 0)));
        }
        melee_effects::place(melee_effects::resolve(entry, level), point);
    }
}

// Calls GVSkill's filter directly, passing over the parent's, which would add the inner ring and
// the health band. An owner that is not a tower has no valid targets.
bool GVSkillTowerSimpleAnimationRangeDamage::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return false;
    const GVTower* tower = getTowerOwner();
    return tower != nullptr &&
           GVUtils::isInsideEllipse(getRange(), unit->getAnchorWorldPosition(),
                                    tower->getRangeCenter());
}

void GVSkillTowerSimpleAnimationRangeDamage::execAction() {
    GVGameObject* ownerObject = getOwner();
    GVTower* tower = getTowerOwner();
    if (ownerObject == nullptr || tower == nullptr) return;

    // A copy, so the items merged into the modifier last for this shot only. The "fx" and "decal"
    // entries below are changed inside data itself, where spawnHitEffects finds them.
    Value modifier = has(data, "modifier") ? get(data, "modifier") : Value();
    const ValueMap stats = getCustomData();
    if (has(stats, "items")) {
        const Value& items = get(stats, "items");
        tower_shot_effects::insertStatsItems(modifier, items);
        // The effects made after the hit compute their own level values.
        if (has(data, "fx")) tower_shot_effects::insertStatsItems(data["fx"], items);
        if (has(data, "decal")) tower_shot_effects::insertStatsItems(data["decal"], items);
    }

    // Scaled in locals, because writing the result back to the fields would multiply it again on
    // each shot. The fraction is dropped: 25 with a factor of 1.5 gives 37.
    int low = damageMin;
    int high = damageMax;
    if (isMainSkill()) {
        low = engine::truncateSaturating<int>(static_cast<float>(low) * ownerObject->getDamageFactor());
        high = engine::truncateSaturating<int>(static_cast<float>(high) * ownerObject->getDamageFactor());
    }

    GVStage* scene = GVStage::current();
    if (GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr) {
        const int army = GVLayerEntities::getTargetArmy(ownerObject->getArmyType(), targetArmy);
        const Vec2 centre = tower->getRangeCenter();
        // Held through the hit: a death it causes may take the tower's last
        // reference with it.
        retain();
        layer->damageUnitsInArea(getRange(), low, high, damageType, army, shouldExplodeUnits,
                                 modifier, centre.x, centre.y, 0.0f, -1, ignoreArmorPoints, nullptr,
                                 boolOr(data, "damage_flying_units", false), nullptr, level,
                                 ownerObject, false);
        // Still before release(), since it reads this object's fields. After the release the
        // object may be gone, hence the return instead of falling through to the call below, which
        // serves the case of no entities layer: effects without damage.
        spawnHitEffects();
        release();
        return;
    }
    spawnHitEffects();
}

void GVSkillTowerSimpleAnimationRangeDamage::spawnHitEffects() {
    if (has(data, "decal")) tower_shot_effects::createObjectsAt(get(data, "decal"), effectPoints, level);
    if (has(data, "fx")) tower_shot_effects::createObjectsAt(get(data, "fx"), effectPoints, level);
    if (has(data, "sound_action") && skill_record::isMap(get(data, "sound_action"))) {
        playSound(get(data, "sound_action").asValueMap());
    }
}
