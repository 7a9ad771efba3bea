/*
 * Fires the projectiles of a timed tower cast. canStart finds the targets and picks the animation
 * suffix; after the action time execAction may retarget, lets prepareShot decide what the shot
 * becomes, and then builds bullets from the record with custom stats laid over it. With
 * "pre_charge" a cast without a target stores its bullet on the tower, and the stored ones leave
 * together once a living target is there. Whether `target` is null is therefore the switch between
 * charging and shooting throughout.
 */
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerUnit.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using ranged_record::asMap;
using ranged_record::listAt;
using ranged_record::mapAt;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Node spacing of the walk prediction that leads a unit for bullets that
// land on the floor.
constexpr float kPredictionNodeSpacing = 8.0f;

}  // namespace

void GVSkillTowerSimpleAnimationRange::overrideDamage(ValueMap& configuration,
                                                      const ValueMap& stats) {
    // All three keys go first, so that a fixed value and a range never stand side by side: a
    // record with "damage" 10 and stats of 4 to 8 ends up with "damage_min" 4 and "damage_max" 8
    // alone. Stats that name no damage at all give 0 to 0.
    configuration.erase("damage");
    configuration.erase("damage_min");
    configuration.erase("damage_max");
    if (has(stats, "damage")) {
        configuration["damage"] = get(stats, "damage").asInt();
    } else {
        configuration["damage_min"] = intOr(stats, "damage_min", 0);
        configuration["damage_max"] = intOr(stats, "damage_max", 0);
    }
}

GVSkillTowerSimpleAnimationRange* GVSkillTowerSimpleAnimationRange::create(GVGameObject* owner,
                                                                           ValueMap record) {
    return createSkillObject<GVSkillTowerSimpleAnimationRange>(owner, std::move(record));
}

GVSkillTowerSimpleAnimationRange::~GVSkillTowerSimpleAnimationRange() { releaseChargedBullets(); }

void GVSkillTowerSimpleAnimationRange::releaseChargedBullets() {
    // Empties the list alone; the bullets were also added as children of the tower, and this does
    // not detach them.
    chargedBullets.clear();
}

bool GVSkillTowerSimpleAnimationRange::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillTowerSimpleAnimation::init(ownerObject, std::move(record))) return false;
    range = GVUtils::getIntForLevel(level, get(data, "range"));
    maxHpTarget = intOr(data, "max_hp_target", 0);
    minHpTarget = intOr(data, "min_hp_target", 0);
    if (has(data, "pre_charge")) {
        preChargeOn = true;
        chargeLimit = GVUtils::getIntForLevel(level, get(mapAt(data, "pre_charge"), "max"));
    }
    return true;
}

void GVSkillTowerSimpleAnimationRange::loadLevelValues() {
    GVSkillTowerSimpleAnimation::loadLevelValues();
    // Stays 0 without a projectile, which leaves the walk prediction no lead. For a list the first
    // entry's flight time stands for all of them. The split on maxTargets == 1 returns in
    // isProjectileTowardsFloor and execAction and must stay the same in all three.
    flightTime = 0.0f;
    if (maxTargets == 1 && has(data, "proyectile")) {
        flightTime = GVBullet::getFlightTime(mapAt(data, "proyectile"));
    } else if (maxTargets != 1 && has(data, "proyectiles")) {
        const ValueVector& list = listAt(data, "proyectiles");
        if (!list.empty()) flightTime = GVBullet::getFlightTime(asMap(list.front()));
    }
    if (has(data, "pre_charge")) {
        chargeLimit = GVUtils::getIntForLevel(level, get(mapAt(data, "pre_charge"), "max"));
    }
    const ValueMap stats = getCustomData();
    if (!stats.empty()) {
        // Custom data replaces a limit just where it names one; a 0 there switches the limit off.
        if (has(stats, "max_hp_target")) maxHpTarget = get(stats, "max_hp_target").asInt();
        if (has(stats, "min_hp_target")) minHpTarget = get(stats, "min_hp_target").asInt();
    }
}

bool GVSkillTowerSimpleAnimationRange::isProjectileTowardsFloor() {
    if (maxTargets == 1) return boolOr(mapAt(data, "proyectile"), "towards_floor", false);
    const ValueVector& list = listAt(data, "proyectiles");
    return !list.empty() && boolOr(asMap(list.front()), "towards_floor", false);
}

bool GVSkillTowerSimpleAnimationRange::isValidTarget(GVUnit* unit) {
    if (unit == nullptr || !GVSkillTowerSimpleAnimation::isValidTarget(unit)) return false;
    GVTower* tower = getTowerOwner();
    return tower != nullptr && isInRangeRingOf(unit, tower->getRangeCenter());
}

bool GVSkillTowerSimpleAnimationRange::isInRangeRingOf(GVUnit* unit, const Vec2& centre) {
    GVTower* tower = getTowerOwner();
    if (tower == nullptr) return false;
    // A shot at the floor is judged by where the unit will be when it lands: with a flight time of
    // 0.5, a unit inside the ring now but predicted outside it after 0.5 is refused.
    const Vec2 point = isProjectileTowardsFloor()
                           ? unit->predictPosition(true, kPredictionNodeSpacing, flightTime)
                           : unit->getAnchorWorldPosition();
    if (!GVUtils::isInsideRange(centre, point, floatOr(data, "range_min", 0.0f),
                                static_cast<float>(getRange()), Vec2::ZERO)) {
        return false;
    }
    if (tower->hasAttachedUnit(unit)) return false;
    // The limits are inclusive and 0 means none: a maximum of 100 accepts a unit with 100 health
    // and refuses one with 101; a minimum of 50 accepts 50 and refuses 49.
    if (maxHpTarget > 0 && unit->getHealth() > maxHpTarget) return false;
    if (minHpTarget > 0 && unit->getHealth() < minHpTarget) return false;
    return true;
}

bool GVSkillTowerSimpleAnimationRange::releasesCharge() const {
    return target != nullptr && !chargedBullets.empty();
}

bool GVSkillTowerSimpleAnimationRange::canStart() {
    if (!GVSkillTowerSimpleAnimation::canStart()) return false;
    // Without a target the cast may still begin to store a bullet: with a limit of 3 and 2 stored
    // it starts, with 3 stored it waits.
    if (!findTargets()) {
        const bool chargeShot =
            preChargeOn && static_cast<int>(chargedBullets.size()) < chargeLimit;
        if (!chargeShot) return false;
    }
    // Comes after the search, since releasesCharge looks at the target it found, and is reset on
    // the other path so that a charged suffix does not carry over to a plain shot.
    animationSuffix = releasesCharge() && has(data, "animation_charged_sufix")
                          ? get(data, "animation_charged_sufix").asString()
                          : std::string();
    if (has(data, "set_custom_fill")) {
        // This makes canStart more than a question: when it returns true here, the target has
        // already been marked. With this key a living target is required, even where a charge
        // would be allowed.
        if (target == nullptr || !target->isTargetAlive()) return false;
        target->getObject()->setStateValue(get(data, "set_custom_fill").asString(), 1);
    }
    return true;
}

void GVSkillTowerSimpleAnimationRange::start() {
    GVSkillTowerSimpleAnimation::start();
    if (boolOr(data, "not_show_unit_priority_alert", false)) return;
    if (target != nullptr && target->isTargetAlive()) {
        if (GVUnit* unit = target->getObject()) unit->showAlertPriority();
    }
}

float GVSkillTowerSimpleAnimationRange::getActionTime() {
    // The base start asks for this before anything is launched, so the stored bullets are still
    // counted and the delay fits the suffix chosen in canStart.
    if (releasesCharge() && has(data, "action_time_charge")) {
        return floatOr(data, "action_time_charge", 0.0f);
    }
    return GVSkillTowerSimpleAnimation::getActionTime();
}

void GVSkillTowerSimpleAnimationRange::execAction() {
    // Must precede prepareShot, which decides by the target whether to launch, store or shoot.
    if (hasRetarget) retarget();
    if (!prepareShot()) return;
    if (maxTargets == 1) {
        shootSingle();
    } else {
        shootList();
    }
}

bool GVSkillTowerSimpleAnimationRange::prepareShot() {
    if (preChargeOn) {
        if (target && target->isTargetAlive()) {
            if (!chargedBullets.empty()) {
                // Everything charged leaves at once, and nothing else this
                // shot.
                GVBullet::launchCharged(chargedBullets, target, "GVSkillTowerSimpleAnimationRange");
                return false;
            }
        } else {
            if (static_cast<int>(chargedBullets.size()) >= chargeLimit) return false;
            // A null target marks the shot as a charge for getShootOrigin and shootSingle. Left in
            // place, the record of a dead target would send the bullet onto the stage.
            setTarget(nullptr);
        }
    }
    if (boolOr(data, "lost_target_inactive", false) && target && !target->isTargetAlive()) {
        // The record stays and just loses its unit, so `target` is still non-null and the bullet
        // is placed on the stage, not stored as a charge.
        target->setObject(nullptr);
    }
    return true;
}

void GVSkillTowerSimpleAnimationRange::shootSingle() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    ValueMap configuration = mapAt(data, "proyectile");
    applyStatsToSingle(configuration);
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(configuration, getShootOrigin(),
                                                                    target, ownerObject, level);
    if (bullet == nullptr) return;
    if (target) {
        placeBullet(bullet);
    } else {
        // A charge: it waits on the tower until a target comes.
        chargedBullets.push_back(bullet);
        ownerObject->addChild(bullet, 2);
    }
}

void GVSkillTowerSimpleAnimationRange::shootList() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    const ValueVector& records = listAt(data, "proyectiles");
    // The loop below takes size() - 1 of both lists, which would wrap round to a huge index on an
    // empty one; this return and the next rule that out.
    if (records.empty()) return;
    if (targets.empty()) {
        // Only pre-charging with several targets gets here; there is no one
        // to aim at.
        engine::log("GVSkillTowerSimpleAnimationRange: \"%s\" has no target for its projectiles",
                    getId().c_str());
        return;
    }
    // Surplus projectiles go to the last target; surplus targets reuse the
    // last projectile description.
    const size_t count = std::max(targets.size(), records.size());
    const std::vector<GVTarget*> aimed = targets.items();
    for (size_t i = 0; i < count; ++i) {
        // A copy, so the stats do not alter the record. With 2 targets and 3 records the targets
        // used are 0, 1, 1; with 3 targets and 1 record, record 0 serves all three.
        ValueMap configuration = asMap(records[std::min(i, records.size() - 1)]);
        applyStatsToListEntry(configuration);
        GVTarget* shotTarget = aimed[std::min(i, aimed.size() - 1)];
        GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
            configuration, getShootOrigin(), shotTarget, ownerObject, level);
        if (bullet) placeBullet(bullet);
    }
}

void GVSkillTowerSimpleAnimationRange::applyStatsToSingle(ValueMap& configuration) {
    const ValueMap stats = getCustomData();
    if (stats.empty() || !has(stats, "items")) return;
    const Value& items = get(stats, "items");
    // Handed on before the map check, so the bullet receives "items" of whatever kind; the damage
    // changes just when it is a map with a "proyectile".
    configuration["stats_data"] = items;
    if (!skill_record::isMap(items) || !has(items.asValueMap(), "proyectile")) return;
    const ValueMap& projectile = mapAt(items.asValueMap(), "proyectile");
    overrideDamage(configuration, projectile);
    if (has(projectile, "heal_points")) configuration["heal_points"] = get(projectile, "heal_points");
}

void GVSkillTowerSimpleAnimationRange::applyStatsToListEntry(ValueMap& configuration) {
    const ValueMap stats = getCustomData();
    if (stats.empty()) return;
    // Unlike the single shot, the whole custom data is passed on and "proyectile" is looked up at
    // its top level, not under "items".
    configuration["stats_data"] = stats;
    if (has(stats, "proyectile")) overrideDamage(configuration, mapAt(stats, "proyectile"));
}

Vec2 GVSkillTowerSimpleAnimationRange::getShootOrigin() {
    GVTower* tower = getTowerOwner();
    if (tower == nullptr) return Vec2::ZERO;
    const ValueMap& shootPosition = mapAt(data, shootPositionKey.c_str());
    const Vec2 offset = shootPosition.empty() ? Vec2::ZERO : GVUtils::vec2FromValueMap(shootPosition);
    // A stored bullet becomes a child of the tower, so its origin is relative; the other cases
    // return stage positions. With the tower at (400, 300) and an offset of (0, 50), a charge gets
    // (0, 50) and a shot without shooters or target offset gets (400, 350).
    if (preChargeOn && target == nullptr) return offset;
    if (has(data, "offset_position_target") && target) {
        // Brought up to date before the hit position is read, or the bullet would start from an
        // older one.
        target->update(GVTarget::kLookAhead);
        return target->getHitPosition() +
               GVUtils::vec2FromValueMap(mapAt(data, "offset_position_target"));
    }
    if (tower->hasShooters()) {
        if (GVTowerUnit* shooter = tower->getCurrentShooter()) {
            return tower->getPosition() + shooter->getShootPosition();
        }
    }
    return tower->getPosition() + offset;
}

void GVSkillTowerSimpleAnimationRange::placeBullet(GVBullet* bullet) {
    if (bullet == nullptr) return;
    if (!has(data, "proyectile_layer")) {
        if (GVStage* scene = GVStage::current()) {
            scene->addToTopLayer(bullet, 0);
        } else {
            engine::log("GVSkillTowerSimpleAnimationRange: no stage to place a bullet on");
        }
        return;
    }
    float reference = 0.0f;
    if (has(data, "offset_position_target") && target) {
        reference = target->getPosition().y;
    } else if (GVGameObject* ownerObject = getOwner()) {
        reference = ownerObject->getPositionY();
    }
    // Height above the ground line of whatever it starts from, the target or the tower: a bullet
    // at y 350 over a tower at 300 gets 51, and one level with it gets 1.
    bullet->setHeight(bullet->getPositionY() - reference + 1.0f);
    const std::string layerName = get(data, "proyectile_layer").asString();
    if (engine::Node* layer = GVUtils::getLayerByName(layerName)) {
        layer->addChild(bullet);
    } else {
        engine::log("GVSkillTowerSimpleAnimationRange: no stage layer \"%s\" for a bullet",
                    layerName.c_str());
    }
}
