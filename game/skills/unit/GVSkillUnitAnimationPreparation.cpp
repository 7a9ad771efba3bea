/*
 * Two ranged attacks that stay ready between shots. The first sets up once and then fires from
 * updateCustom: playNextAnimation starts the loop and lets the timers run, shoot holds them
 * through preparing until the loop is back, and endPreparation leads to finish. The second settles
 * in canStart whether a cast can fire or park, and execAction swaps free entries of shootPositions
 * for bullets in chargedBullets. Both call GVSkill::canStart directly, so start checks added by
 * the classes in between are not run.
 */
#include "game/skills/unit/GVSkillUnitAnimationPreparation.h"

#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVFrameCallbackMap.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

// --- Preparation ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitAnimationPreparation)

bool GVSkillUnitAnimationPreparation::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimationRange::init(ownerObject, std::move(record))) return false;
    cooldownShoot = floatOr(data, "cooldown_shoot", 0.0f);
    shootTimer = cooldownShoot;
    pathCheckInterval = 5.0f;
    pathCheckTimer = pathCheckInterval;
    return true;
}

// Moving or fighting resets the cooldown instead of counting it, so a unit has to stand
// undisturbed for the whole cooldown before it can set up.
void GVSkillUnitAnimationPreparation::updateCooldown() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit != nullptr && (unit->isMoving() || unit->isInMelee(false))) {
        resetCooldown();
        return;
    }
    GVSkill::updateCooldown();
}

// Needs no target, unlike the parent's canStart: the posture comes first and updateCustom looks
// for targets later. A successful call already changes state, since preparing holds the timers.
bool GVSkillUnitAnimationPreparation::canStart() {
    if (!GVSkill::canStart()) return false;
    preparing = true;
    faceAlongPath();
    return true;
}

void GVSkillUnitAnimationPreparation::faceAlongPath() {
    GVGameObject* ownerObject = getOwner();
    const GVStage* scene = GVStage::current();
    if (ownerObject != nullptr && scene != nullptr) {
        const gvDataPath nearest =
            scene->findNearestPathNode(ownerObject->getPosition(), 500, true, 0, false, true);
        // A negative index means no node was found. A mirrored unit at x 300 whose path starts at
        // x 420 loses its flip; with the start at x 200 it keeps it.
        if (nearest.path >= 0 && nearest.subpath >= 0 && ownerObject->isFlippedX()) {
            const Vec2 start = scene->getPathNodePosition(nearest.path, nearest.subpath, 0);
            if (start.x > ownerObject->getPositionX()) ownerObject->setFlippedX(false);
        }
    }
    pathCheckTimer = pathCheckInterval;
}

void GVSkillUnitAnimationPreparation::playNextAnimation() {
    playLoopForever();
    preparing = false;
}

void GVSkillUnitAnimationPreparation::updateCustom() {
    // The timers stand still during set-up, a shot and the end animation. With a cooldown of 2 s
    // and a shoot animation of 1 s, shots are therefore about 3 s apart.
    if (preparing || ending) return;
    shootTimer -= deltaTime;
    pathCheckTimer -= deltaTime;
    // The search runs only once the timer is below zero. Without a target the timer stays there,
    // so the search repeats on each step and the first target found is shot at without further
    // waiting.
    if (shootTimer < 0.0f && findTargets()) {
        shoot();
        return;
    }
    if (pathCheckTimer < 0.0f) faceAlongPath();
}

void GVSkillUnitAnimationPreparation::shoot() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    ownerObject->stopAllActions();
    preparing = true;
    // Shots in the posture do not pass through finish, so the index is reset here.
    extraShotIndex = 0;
    shootTimer = cooldownShoot;
    pathCheckTimer = pathCheckInterval;
    const auto action = guardCall([this] { execAction(); });
    const auto loop = guardCall([this] { playNextAnimation(); });
    const std::string shootName = stringAt(data, "animation_shoot");
    // With "action_time" the shot is timed by actionTime, otherwise by frame actionFrame of the
    // animation. Each branch hands over loop, without which preparing would stay set and no
    // further shot would come.
    if (has(data, "action_time")) {
        ownerObject->runAction(GVUtils::createAnimateWithCallbacks(
            timedAnimation(ownerObject->createAnimateAction(shootName)), loop, action, actionTime));
    } else if (ownerObject->hasAnimation(shootName)) {
        const GVFrameCallbackMap callbacks{
            {actionFrame, [action](engine::Node*, int) { action(); }}};
        ownerObject->runAction(GVUtils::createSequenceWithCall(
            timedAnimation(ownerObject->createAnimateActionWithCallbacks(shootName, callbacks)),
            loop));
    } else {
        // No frame to wait for: the shot leaves at once.
        ownerObject->runAction(engine::Sequence::create(engine::CallFunc::create(action),
                                                        engine::CallFunc::create(loop), nullptr));
    }
    flipTowardTarget();
}

// The ending flag turns repeated calls away, so further orders do not restart the end animation.
// Stopping the owner's actions also drops a shot under way, with the callbacks that have not come
// yet.
void GVSkillUnitAnimationPreparation::endPreparation() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || ending) return;
    ending = true;
    ownerObject->stopAllActions();
    ownerObject->runAction(GVUtils::createSequenceWithCall(
        timedAnimation(ownerObject->createAnimateAction(stringAt(data, "animation_end"))),
        guardCall([this] { finish(); })));
}

bool GVSkillUnitAnimationPreparation::preventsMoving() {
    endPreparation();
    return true;
}

bool GVSkillUnitAnimationPreparation::onBlocked() {
    endPreparation();
    return false;
}

// Passes over the parent's finish, whose shot lock could keep the cast open. With ending left set,
// the next cast would never count its timers.
void GVSkillUnitAnimationPreparation::finish() {
    ending = false;
    GVSkillUnitAnimation::finish();
}

// --- Range with charge ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitAnimationRangeWithCharge)

GVSkillUnitAnimationRangeWithCharge::~GVSkillUnitAnimationRangeWithCharge() = default;

bool GVSkillUnitAnimationRangeWithCharge::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    const Value& projectile = get(data, "proyectile");
    const bool usable = skill_record::isMap(projectile) ||
                        (skill_record::isList(projectile) && !projectile.asValueVector().empty());
    if (!usable) {
        engine::log("range_with_charge: no \"proyectile\" description; the skill is dropped");
        return false;
    }
    const Value& positions = get(data, "shoot_positions");
    // A working copy of the free places: execAction takes entries out and refills it from the
    // record after a release.
    shootPositions =
        skill_record::isList(positions) ? positions.asValueVector() : engine::ValueVector{};
    hasShootAnimation = boolOr(data, "has_shoot_animation", true);
    return true;
}

bool GVSkillUnitAnimationRangeWithCharge::canStart() {
    if (!GVSkill::canStart()) return false;
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit != nullptr) {
        if (unit->getWalkType() != GVUnit::WalkPath && unit->isMoving()) return false;
        if (unit->isInMelee(false)) return false;
    }
    const bool found = findTargets();
    if (!found && shootPositions.empty()) return false;
    // Parking plays "_charge", a fresh shot "_chargeShoot" if the skill has a shoot animation.
    // With a target and projectiles already parked, the suffix stays as it is.
    if (!found) {
        variantSuffix = "_charge";
    } else if (chargedBullets.empty()) {
        variantSuffix = hasShootAnimation ? "_chargeShoot" : "_charge";
    }
    return true;
}

void GVSkillUnitAnimationRangeWithCharge::start() {
    // Releasing parked projectiles without a shoot animation takes no cast time: the skill starts
    // and finishes inside this call.
    if (target != nullptr && !hasShootAnimation && !chargedBullets.empty()) {
        GVSkill::start();
        execAction();
        finish();
        return;
    }
    GVSkillUnitAnimation::start();
}

ValueMap GVSkillUnitAnimationRangeWithCharge::chooseProjectile() {
    const Value& projectile = get(data, "proyectile");
    if (skill_record::isMap(projectile)) return projectile.asValueMap();
    if (!skill_record::isList(projectile) || projectile.asValueVector().empty()) return {};
    const engine::ValueVector& entries = projectile.asValueVector();
    // Weighted draw by running sum. With priorities 0.3 and 0.7 and a draw of 0.5, the sum 0.3 is
    // too small and 1.0 picks the second entry.
    const float draw = GVUtils::randomUnit();
    float sum = 0.0f;
    for (const Value& entry : entries) {
        if (!skill_record::isMap(entry)) continue;
        sum += floatOr(entry.asValueMap(), "priority", 0.0f);
        if (sum > draw) return entry.asValueMap();
    }
    // Reached when the priorities add up to no more than the draw, such as 0.2 and 0.3 against
    // 0.8; the first entry is then used.
    return skill_record::isMap(entries.front()) ? entries.front().asValueMap() : ValueMap{};
}

Vec2 GVSkillUnitAnimationRangeWithCharge::getShootPosition() {
    GVGameObject* ownerObject = getOwner();
    const Vec2 anchor = ownerObject != nullptr ? ownerObject->getAnchorWorldPosition() : Vec2();
    if (shootPositions.empty()) {
        // No parking place: the shot starts at the unit itself.
        shootPositionIndex = -1;
        return anchor;
    }
    // The index is kept so that execAction can remove the same place once a projectile is parked
    // there.
    shootPositionIndex = GVUtils::randomInt(0, static_cast<int>(shootPositions.size()) - 1);
    const Value& entry = shootPositions[static_cast<size_t>(shootPositionIndex)];
    if (!skill_record::isMap(entry)) return anchor;
    return anchor +
           Vec2(floatOr(entry.asValueMap(), "x", 0.0f), floatOr(entry.asValueMap(), "y", 0.0f));
}

bool GVSkillUnitAnimationRangeWithCharge::isValidTarget(GVUnit* unit) {
    if (!GVSkill::isValidTarget(unit)) return false;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return false;
    const ValueMap description = chooseProjectile();
    const Vec2 point = boolOr(description, "towards_floor", false)
                           ? unit->predictPosition(true, 8.0f, GVTarget::kLookAhead)
                           : unit->getAnchorWorldPosition();
    return GVUtils::isInsideRange(ownerObject->getTargetPosition(), point,
                                  static_cast<float>(intOr(data, "range_min", 0)),
                                  static_cast<float>(getRange()), Vec2());
}

void GVSkillUnitAnimationRangeWithCharge::execAction() {
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    if (ownerObject == nullptr || scene == nullptr) return;
    // A target that died during the cast still holds its last point: the
    // shot goes there, as a tower's does.
    const bool hasTarget = target != nullptr;
    if (hasTarget && !chargedBullets.empty()) {
        GVBullet::launchCharged(chargedBullets, target, "range_with_charge");
        // Frees the places again. With three positions, three casts without a target take the list
        // from 3 to 0, canStart then refuses to park more, and this brings it back to 3.
        const Value& positions = get(data, "shoot_positions");
        shootPositions =
            skill_record::isList(positions) ? positions.asValueVector() : engine::ValueVector{};
        return;
    }
    const ValueMap description = chooseProjectile();
    const Vec2 point = getShootPosition();
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        description, point, target, ownerObject, level);
    if (bullet == nullptr) return;
    scene->addToTopLayer(bullet, 0);
    if (hasTarget) return;
    chargedBullets.push_back(bullet);
    // A parked projectile leaves the game with the owner's holder (a tower's
    // soldier's tower), or with the owner.
    GVGameObject* keeper = ownerObject->getHolder();
    (keeper != nullptr ? keeper : ownerObject)->addCreatedObject(bullet);
    // Index -1 means the projectile was parked at the unit itself and used up no place.
    if (shootPositionIndex >= 0 && shootPositionIndex < static_cast<int>(shootPositions.size())) {
        shootPositions.erase(shootPositions.begin() + shootPositionIndex);
    }
}

void GVSkillUnitAnimationRangeWithCharge::onOwnerRemoved() {
    // Moving the list out first keeps the loop independent of the member while bullets are being
    // removed.
    const GVRetainedList<GVBullet> parked = std::move(chargedBullets);
    for (GVBullet* bullet : parked) bullet->removeBullet();
}
