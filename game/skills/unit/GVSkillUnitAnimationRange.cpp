/*
 * The common ranged attack: it keeps values read from the record, limits targets by range, and
 * runs a cast through optional charging, aiming and locking. canStartShot searches for targets,
 * and start then either charges without a live target, begins to follow one, or plays the shot
 * animation. While the cast is open, updateCustom ends the aiming with the shot, watches the ray
 * in cancelRay and restarts a locked cast. finish closes the cast or leaves it open through
 * lockPending; GVSkill::finish is called directly wherever the lock must not be renewed.
 */
#include "game/skills/unit/GVSkillUnitAnimationRange.h"

#include <cmath>
#include <utility>

#include "engine/2d/SpriteFrameCache.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using ranged_record::asList;
using ranged_record::asMap;
using ranged_record::listAt;
using ranged_record::mapAt;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// "towards_floor" of the first projectile record: "proyectile" as a map, the
// first element of "proyectile" as a list, else the first of "proyectiles".
bool readTowardsFloor(const ValueMap& data) {
    const Value& single = get(data, "proyectile");
    if (skill_record::isMap(single)) return boolOr(single.asValueMap(), "towards_floor", false);
    // An empty "proyectile" list still counts as the list, so "proyectiles" is not consulted and
    // the answer is false.
    const Value& list = skill_record::isList(single) ? single : get(data, "proyectiles");
    if (skill_record::isList(list) && !list.asValueVector().empty()) {
        const Value& first = list.asValueVector().front();
        if (skill_record::isMap(first)) return boolOr(first.asValueMap(), "towards_floor", false);
    }
    return false;
}

}  // namespace

GVSkillUnitAnimationRange* GVSkillUnitAnimationRange::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationRange>(owner, std::move(record));
}

// Drops the references without removing the bullets from the game; onDeath is the path that
// removes them.
GVSkillUnitAnimationRange::~GVSkillUnitAnimationRange() {
    releaseChargedProjectiles(false);
}

GVUnit* GVSkillUnitAnimationRange::ownerAsUnit() const {
    // Read from the owner itself: ranged skills sit on units, whether or not
    // the stage has told the skills which objects are units.
    return dynamic_cast<GVUnit*>(getOwner());
}

bool GVSkillUnitAnimationRange::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    // The parent's init has to come first, since the reads from here on use the data it fills from
    // the record.
    readShootPositions();
    hasExtraShots = has(data, "extra_proyectiles");
    if (hasExtraShots && has(data, "extra_proyectile_config")) {
        const ValueMap config = mapAt(data, "extra_proyectile_config");
        // By default the extra projectile is the config merged with the main projectile's map;
        // "not_merge_extra_proyectile" makes the config stand alone. Without a config no extra
        // record is built here.
        extraProjectileRecord = boolOr(data, "not_merge_extra_proyectile", false)
                                    ? config
                                    : GVUtils::mergeValueMaps(config, mapAt(data, "proyectile"));
    }
    lockPending = false;
    shouldLockShooting = boolOr(data, "should_lock_shooting", false);
    extraShotIndex = 0;
    extraShotDelays = listAt(data, "extra_proyectiles");
    extraShootPositions = listAt(data, "extra_proyectiles_shoot_position");
    preferChangeTarget = boolOr(data, "prefer_change_target", false);
    changeTargetRequested = false;
    towardsFloor = readTowardsFloor(data);
    hasPreCharge = has(data, "pre_charge");
    if (hasPreCharge) {
        preChargeMax = GVUtils::getIntForLevel(level, get(mapAt(data, "pre_charge"), "max"));
    }
    followTimer = floatOr(data, "follow_target_cooldown", 0.0f);
    following = false;
    lockedShots = 0;
    // Drawn once per init, so the skill keeps the same reach from one search to the next. With
    // "range_random_extra" 30 and a draw of 12, a range of 200 becomes 212 in isValidTarget.
    randomExtraRange = has(data, "range_random_extra")
                           ? GVUtils::randomInt(0, intOr(data, "range_random_extra", 0))
                           : 0;
    return true;
}

// Without its own flipped entry, a mirrored owner uses the normal position. These are copies, so
// mergeData calls this again after changing the record.
void GVSkillUnitAnimationRange::readShootPositions() {
    shootPosition = mapAt(data, "shoot_position");
    shootPositionFlipped =
        has(data, "shoot_position_flipped") ? mapAt(data, "shoot_position_flipped") : shootPosition;
}

void GVSkillUnitAnimationRange::loadLevelValues() {
    GVSkillUnitAnimation::loadLevelValues();
    if (has(data, "pre_charge")) {
        preChargeMax = GVUtils::getIntForLevel(level, get(mapAt(data, "pre_charge"), "max"));
    }
    const ValueMap custom = getCustomData();
    const Value& customMax = get(custom, "max_targets");
    // A custom "max_targets" counts only as a whole number above zero; a float, a string or 0
    // leaves the record's value in force. It is written to both maps and to maxTargets so that the
    // three agree.
    const Value::Type kind = customMax.getType();
    const bool integral = kind == Value::Type::INTEGER || kind == Value::Type::UNSIGNED;
    if (integral && customMax.asInt() > 0) {
        baseData["max_targets"] = customMax.asInt();
        data["max_targets"] = customMax.asInt();
        maxTargets = customMax.asInt();
    }
}

void GVSkillUnitAnimationRange::setLevel(int value) {
    GVSkillUnitAnimation::setLevel(value);
    // Projectiles already charged were given the level of their time and have to follow the
    // change. The member is passed on rather than the argument, so they get the level the parent
    // settled on.
    for (GVBullet* bullet : chargedProjectiles) bullet->setLevel(level);
}

void GVSkillUnitAnimationRange::mergeData(const std::string& key, ValueMap map) {
    GVSkillUnitAnimation::mergeData(key, std::move(map));
    readShootPositions();
}

void GVSkillUnitAnimationRange::setDataValue(const std::string& key, ValueVector list) {
    GVSkillUnitAnimation::setDataValue(key, std::move(list));
    // Refreshes the copy made by init, whichever key was set. If the record has no such list, the
    // earlier copy stays.
    if (has(data, "extra_proyectiles_shoot_position")) {
        extraShootPositions = listAt(data, "extra_proyectiles_shoot_position");
    }
}

// A request is answered once: reading it clears it, so a second call returns false until a new
// request is made.
bool GVSkillUnitAnimationRange::shouldRetarget() {
    const bool requested = changeTargetRequested;
    changeTargetRequested = false;
    return requested;
}

// --- Targets ---

Vec2 GVSkillUnitAnimationRange::rangePointOf(GVUnit* unit) const {
    // A shot at the floor is measured to the point where the unit is expected to be, other shots
    // to where it is now.
    return towardsFloor ? unit->predictPosition(true, 8.0f, GVTarget::kLookAhead)
                        : unit->getAnchorWorldPosition();
}

const GVSkillUnitAnimationRange::MinimumRange& GVSkillUnitAnimationRange::minimumRange() {
    // The values are read again only when the record version differs, which spares two map lookups
    // per candidate during a search. A change to the record that leaves the version alone would
    // not be seen here.
    if (minimumRange_.version != getRecordVersion()) {
        minimumRange_.range = static_cast<float>(intOr(data, "range_min", 0));
        minimumRange_.fromOwnerAnchor = boolOr(data, "real_pos_for_min_range", false);
        minimumRange_.version = getRecordVersion();
    }
    return minimumRange_;
}

bool GVSkillUnitAnimationRange::isValidTarget(GVUnit* unit) {
    if (!GVSkillUnitAnimation::isValidTarget(unit)) return false;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return false;
    const Vec2 centre = ownerObject->getTargetPosition();
    const MinimumRange& minimum = minimumRange();
    const Vec2 minimumCentre =
        minimum.fromOwnerAnchor ? ownerObject->getAnchorWorldPosition() : Vec2::ZERO;
    return GVUtils::isInsideRange(centre, rangePointOf(unit), minimum.range,
                                  static_cast<float>(getRange() + randomExtraRange), minimumCentre);
}

void GVSkillUnitAnimationRange::removeTarget(GVGameObject* object) {
    GVSkillUnitAnimation::removeTarget(object);
    // If the removed object is the ray itself, only the handle is cleared and the bullet is not
    // told to stop. A removed target, handled next, does stop the ray.
    if (object != nullptr && followRay.get() == object) followRay.reset();
    if (target && target->getObject() == object && object != nullptr && followRay.get()) {
        stopFollowRay();
    }
}

// --- Start conditions and start ---

bool GVSkillUnitAnimationRange::canStart() { return canStartShot(true); }

// Decides whether a cast may begin, and also closes a locked cast that cannot go on. With
// meleeHolds false, fighting does not hold the shot back. A lack of targets is accepted while
// charging is incomplete: with preChargeMax 3 and one charged the cast may start, with three
// charged it may not.
bool GVSkillUnitAnimationRange::canStartShot(bool meleeHolds) {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = ownerAsUnit();
    const bool chargeFull =
        !hasPreCharge || static_cast<int>(chargedProjectiles.size()) >= preChargeMax;
    // A unit engaged where it stands may still shoot from there.
    bool found = false;
    // The search comes last in the condition, so a unit held by melee does not search here and
    // found stays false.
    const bool blocked =
        (meleeHolds && unit &&
         ((unit->isEngaged() && !unit->holdsBlockInPlace()) || unit->isInMelee(false))) ||
        !(found = findTargets());
    if (blocked) {
        // The locked series ends here. GVSkill::finish is used because this class's own finish
        // could set lockPending again. The cooldown is reset if shots were counted under the lock.
        if (lockPending) {
            if (lockedShots > 0) {
                lockedShots = 0;
                resetCooldown();
            }
            lockPending = false;
            GVSkill::finish();
        }
        if (chargeFull) return false;
    }
    // A search that has just succeeded would find the same targets again.
    const bool searchAgain = !found || searchDrawsRandomNumbers();
    if (searchAgain && !findTargets() && chargeFull) return false;
    changeTargetRequested = false;
    return true;
}

// Tells canStartShot whether a repeated search can differ from the first. Without an owner the
// army is looked up with type 0.
bool GVSkillUnitAnimationRange::searchDrawsRandomNumbers() const {
    const GVGameObject* ownerObject = getOwner();
    const int army = GVSkillTargetQueries::get().getTargetArmy(
        ownerObject ? ownerObject->getArmyType() : 0, targetArmy);
    return hasCrowdTarget || searchType == GVSkillSearchType::RANDOM || army == 3;
}

void GVSkillUnitAnimationRange::start() {
    const bool targetAlive = target && target->isTargetAlive();
    // Charging without a live target skips the animation and finishes in the same call, past the
    // lock in finish. A live target ends the charging even if the maximum has not been reached.
    if (hasPreCharge && !targetAlive &&
        static_cast<int>(chargedProjectiles.size()) < preChargeMax) {
        GVSkill::start();
        execAction();
        GVSkill::finish();
        return;
    }

    if (!boolOr(data, "not_show_unit_priority_alert", false) && target &&
        target->isTargetAlive()) {
        if (GVUnit* aimed = target->getObject()) aimed->showAlertPriority();
    }

    GVTarget* candidate = nullptr;
    // With several targets the first live one decides whether the skill can follow. With a single
    // target, "retry_on_cancel" allows one more search if it has died, and candidate is read after
    // that because the search may replace target.
    if (maxTargets != 1) {
        for (GVTarget* record : targets) {
            if (record->isTargetAlive()) {
                candidate = record;
                break;
            }
        }
    } else {
        if (boolOr(data, "retry_on_cancel", false) && !(target && target->isTargetAlive())) {
            retarget();
        }
        candidate = target;
    }

    if (has(data, "follow_target_cooldown") && candidate && candidate->isTargetAlive()) {
        GVSkill::start();
        const Value& modifier = get(data, "follow_modifier");
        if (modifier.getType() != Value::Type::NONE) {
            GVModifierFactory* factory = GVModifierFactory::getInstance();
            if (maxTargets == 1) {
                factory->applyModifiers(candidate->getObject(), modifier, level, 0, 2, nullptr);
            } else {
                // Loops over a copy of the list, since applying a modifier could change targets
                // during the walk.
                for (GVTarget* record : std::vector<GVTarget*>(targets.items())) {
                    if (GVUnit* followed = record->getObject()) {
                        factory->applyModifiers(followed, modifier, level, 0, 2, nullptr);
                    }
                }
            }
        }
        updateFollowAngles();
        following = true;
        // Only the first loop waits for the aim. With a cooldown of 1.5 the first shot comes after
        // 1.5 s of following; later loops start at 0 and shoot on the next step.
        followTimer = loopCount == 0 ? floatOr(data, "follow_target_cooldown", 0.0f) : 0.0f;
        if (has(data, "ray")) {
            getAngleAnimationName();
            GVBullet* ray = GVBulletFactory::getInstance()->createBullet(
                mapAt(data, "ray"), getShootPosition(""), target, getOwner(), level);
            if (ray) {
                followRay = ray;
                placeProjectile(ray);
            }
        }
        // The shot animation is not started yet: updateCustom does that when followTimer has run
        // out.
        return;
    }
    GVSkillUnitAnimation::start();
}

void GVSkillUnitAnimationRange::playNextAnimation() {
    if (hasRetargetOnLoop) retarget();
    GVSkillUnitAnimation::playNextAnimation();
}

// --- Per step while active ---

void GVSkillUnitAnimationRange::updateCustom() {
    GVSkillUnitAnimation::updateCustom();

    // Between two locked shots the skill tries again on each step. canStart may itself end the
    // lock and return false, in which case nothing is restarted.
    if (lockPending) {
        GVUnit* unit = ownerAsUnit();
        if (dontCastWhileFighting && unit && unit->isInMelee(false)) {
            lockPending = false;
            GVSkill::finish();
            return;
        }
        if (canStart()) {
            start();
            lockPending = false;
        }
    }

    if (GVGameObject* ray = cancelRay.get()) {
        GVUnit* followed = target ? target->getObject() : nullptr;
        // The live check has to come first, because the checks after it read the followed unit.
        // They apply only if the record asks for them: with "range_follow" 150, a target 160 away
        // ends the ray.
        bool stop = !(target && target->isTargetAlive());
        if (!stop && boolOr(data, "ray_out_on_move_target", false)) stop = followed->isMoving();
        if (!stop && boolOr(data, "ray_out_max_health_target", false)) {
            stop = followed->getHealth() == followed->getMaxHealth();
        }
        if (!stop && has(data, "range_follow")) {
            GVGameObject* ownerObject = getOwner();
            stop = ownerObject && followed->getPosition().distance(ownerObject->getPosition()) >
                                      floatOr(data, "range_follow", 0.0f);
        }
        if (stop) {
            static_cast<GVBullet*>(ray)->stopBullet();
            cancelRay.reset();
            finish();
        }
    }

    if (!following) return;
    GVTarget* followed = followedRecord();
    // The target was lost while aiming, so no shot is fired. With "retry_on_cancel" the skill
    // first clears its modifier and rays, then queues itself on the owner for another attempt.
    if (followed == nullptr || !followed->isTargetAlive()) {
        if (boolOr(data, "retry_on_cancel", false)) {
            cancelActiveCustom();
            if (GVGameObject* ownerObject = getOwner()) ownerObject->enqueueSkill(this);
        }
        following = false;
        GVSkill::finish();
        return;
    }
    followTimer -= deltaTime;
    if (followTimer > 0.0f) {
        updateFollowAngles();
        return;
    }
    if (!boolOr(data, "not_remove_follow_modifier", false)) {
        const std::string id = get(mapAt(data, "follow_modifier"), "id").asString();
        if (GVUnit* unit = target ? target->getObject() : nullptr) {
            if (GVModifier* modifier = unit->getModifierById(id, true)) modifier->customRemove();
        }
    }
    following = false;
    // Calls the parent's start, because this class's own start would begin following again instead
    // of shooting.
    GVSkillUnitAnimation::start();
}

// Uses the same choice as start: when the first of several targets dies, the aim passes to the
// next live one. A single target is returned even when dead, so callers check it themselves.
GVTarget* GVSkillUnitAnimationRange::followedRecord() const {
    if (maxTargets == 1) return target;
    for (GVTarget* record : targets) {
        if (record->isTargetAlive()) return record;
    }
    return nullptr;
}

void GVSkillUnitAnimationRange::updateFollowAngles() {
    GVTarget* followed = followedRecord();
    GVGameObject* ownerObject = getOwner();
    if (followed == nullptr || ownerObject == nullptr) return;
    const Vec2 from = ownerObject->getAnchorWorldPosition();
    const Vec2 to = followed->getPosition();
    int angle =
        static_cast<int>(std::lround(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / M_PI));
    // Brings the angle into 0 to 359. A target equally far to the left and below gives -135, which
    // becomes 225.
    if (angle < 0) angle += 360;

    const Value& angles = get(data, "follow_target_angles");
    if (skill_record::isList(angles)) {
        const ValueMap* best = nullptr;
        float bestDistance = 0.0f;
        for (const Value& entry : angles.asValueVector()) {
            if (!skill_record::isMap(entry)) continue;
            const ValueMap& map = asMap(entry);
            // The difference does not wrap at 360: an aim of 350 is 350 away from an entry at 0
            // but 10 away from one at 360. On a tie the earlier entry wins.
            const float distance = std::fabs(floatOr(map, "angle", 0.0f) - angle);
            if (best == nullptr || distance < bestDistance) {
                best = &map;
                bestDistance = distance;
            }
        }
        if (best) {
            const std::string animation = get(*best, "animation").asString();
            // With "frame", the name is an animation and that one frame of it is shown; otherwise
            // it is looked up as a single sprite frame, and an unknown name changes nothing.
            if (has(*best, "frame")) {
                ownerObject->showAnimationFrame(animation, intOr(*best, "frame", 0));
            } else if (engine::SpriteFrame* frame =
                           engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                               animation)) {
                ownerObject->setSpriteFrame(frame);
            }
        }
    }
    flipTowardTarget();

    if (GVGameObject* ray = followRay.get()) {
        if (target && target->isTargetAlive()) {
            // The shot position can change with the owner's pose, so the ray's origin is set again
            // after the new frame and flip.
            ray->setPosition(getShootPosition(""));
        } else {
            stopFollowRay();
        }
    }
}

// --- End of a shot, cancel and death ---

void GVSkillUnitAnimationRange::finish() {
    extraShotIndex = 0;
    if (!shouldLockShooting) {
        GVSkillUnitAnimation::finish();
        return;
    }
    if (has(data, "max_lock_shooting")) {
        ++lockedShots;
        // With "max_lock_shooting" 3, the first and second shots leave the cast open and the third
        // closes it and clears the count. Without that entry the lock has no limit on shots.
        if (lockedShots >= intOr(data, "max_lock_shooting", 0)) {
            lockedShots = 0;
            GVSkillUnitAnimation::finish();
            return;
        }
        if (has(data, "max_lock_cooldown")) {
            // Sets the pause before the next locked shot, in place of whatever cooldown was left.
            cooldownRemaining = floatOr(data, "max_lock_cooldown", 0.0f);
        }
    }
    // The cast stays open; the owner settles between two locked shots.
    if (GVGameObject* ownerObject = getOwner()) ownerObject->onSkillsFinished();
    if (GVUnit* unit = ownerAsUnit()) unit->runIdleAnimation();
    lockPending = true;
}

// The modifier is taken off only while still aiming, since updateCustom deals with it when the aim
// ends. The rays are stopped in either case, and a second call finds empty handles and does
// nothing.
void GVSkillUnitAnimationRange::cancelActiveCustom() {
    if (following) {
        following = false;
        if (target && target->isTargetAlive()) {
            const std::string id = get(mapAt(data, "follow_modifier"), "id").asString();
            if (GVModifier* modifier = target->getObject()->getModifierById(id, false)) {
                modifier->remove();
            }
        }
    }
    stopFollowRay();
    stopCancelRay();
}

void GVSkillUnitAnimationRange::stopFollowRay() {
    if (GVGameObject* ray = followRay.get()) static_cast<GVBullet*>(ray)->stopBullet();
    followRay.reset();
}

void GVSkillUnitAnimationRange::stopCancelRay() {
    if (GVGameObject* ray = cancelRay.get()) static_cast<GVBullet*>(ray)->stopBullet();
    cancelRay.reset();
}

GVBullet* GVSkillUnitAnimationRange::getFollowRay() const {
    return static_cast<GVBullet*>(followRay.get());
}

GVBullet* GVSkillUnitAnimationRange::getCancelRay() const {
    return static_cast<GVBullet*>(cancelRay.get());
}

// Charged projectiles have not been fired yet, so they leave the game with their unit, before the
// parent handles the death.
bool GVSkillUnitAnimationRange::onDeath(bool withAnimation) {
    releaseChargedProjectiles(true);
    return GVSkillUnitAnimation::onDeath(withAnimation);
}

void GVSkillUnitAnimationRange::releaseChargedProjectiles(bool removeThem) {
    // The member is emptied before any bullet is removed, so the loop walks a list that belongs to
    // this call alone. With removeThem false the local list merely lets go of its references on
    // return.
    const GVRetainedList<GVBullet> charged = std::move(chargedProjectiles);
    if (!removeThem) return;
    for (GVBullet* bullet : charged) bullet->removeBullet();
}
