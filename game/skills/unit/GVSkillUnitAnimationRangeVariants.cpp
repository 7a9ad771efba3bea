/*
 * Varies a ranged skill in three independent ways, each by overriding a few hooks of the shared
 * base and leaving the rest of the cast to it. The distance variant only narrows which units count
 * as targets. The reverse variant replaces the launch: the blow lands when the shot leaves the
 * target, its damage is kept in lastDamage, and the later arrival turns a share of it into
 * healing. The partner variant replaces the scene search and compares its candidates with what the
 * same skill of the other attached units aims at.
 */
#include "game/skills/unit/GVSkillUnitAnimationRangeVariants.h"

#include <cmath>
#include <memory>

#include "engine/base/SaturatingCast.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

GVSkillUnitAnimationRangeOnDistances* GVSkillUnitAnimationRangeOnDistances::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationRangeOnDistances>(owner, std::move(record));
}

GVSkillUnitAnimationRangeReverse* GVSkillUnitAnimationRangeReverse::create(GVGameObject* owner,
                                                                           ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationRangeReverse>(owner, std::move(record));
}

GVSkillUnitAnimationRangeWithPartner* GVSkillUnitAnimationRangeWithPartner::create(
    GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationRangeWithPartner>(owner, std::move(record));
}

// --- Distance windows ---

bool GVSkillUnitAnimationRangeOnDistances::init(GVGameObject* ownerObject, ValueMap record) {
    // The record is moved into the base, so the reads below go through data and have to follow
    // this call.
    if (!GVSkillUnitAnimationRange::init(ownerObject, std::move(record))) return false;
    // An absent bound counts as 0. A record that leaves out "max_horizontal" therefore accepts
    // only points with exactly the owner's x.
    minHorizontal = floatOr(data, "min_horizontal", 0.0f);
    maxHorizontal = floatOr(data, "max_horizontal", 0.0f);
    minVertical = floatOr(data, "min_vertical", 0.0f);
    maxVertical = floatOr(data, "max_vertical", 0.0f);
    return true;
}

bool GVSkillUnitAnimationRangeOnDistances::isValidTarget(GVUnit* unit) {
    if (!GVSkillUnitAnimationRange::isValidTarget(unit)) return false;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return false;
    // Offsets are absolute and tested per axis, so the window is the same on both sides of the
    // owner and has straight edges. With a horizontal window of 50 to 200 and the owner at x 300,
    // a unit at 180 (offset 120) passes that axis and one at 270 (offset 30) fails.
    const Vec2 reference = ownerObject->getTargetPosition();
    const Vec2 point = rangePointOf(unit);
    const float horizontal = std::fabs(point.x - reference.x);
    const float vertical = std::fabs(point.y - reference.y);
    return horizontal >= minHorizontal && horizontal <= maxHorizontal && vertical >= minVertical &&
           vertical <= maxVertical;
}

// --- Reverse shot ---

bool GVSkillUnitAnimationRangeReverse::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimationRange::init(ownerObject, std::move(record))) return false;
    damageType = intOr(data, "damage_type", 3);
    ignoreArmorPoints = intOr(data, "ignore_armor_points", 0);
    lastDamage = 0;
    return true;
}

void GVSkillUnitAnimationRangeReverse::loadLevelValues() {
    GVSkillUnitAnimationRange::loadLevelValues();
    // These three follow the skill level and come from baseData; the damage type and armor points
    // read in init stay the same across levels.
    damageMin = GVUtils::getIntForLevel(level, get(baseData, "damage_min"));
    damageMax = GVUtils::getIntForLevel(level, get(baseData, "damage_max"));
    revertedShare = GVUtils::getFloatForLevel(level, get(baseData, "factor_damage_reverted"));
}

void GVSkillUnitAnimationRangeReverse::shootProjectile(ValueMap& record, GVTarget* shotTarget,
                                                       std::string /*positionName*/,
                                                       float /*damageBonus*/) {
    // The position name and the damage bonus are dropped: the shot starts at the target, and its
    // blow is drawn from damageMin to damageMax alone.
    shootReverse(record, shotTarget);
}

void GVSkillUnitAnimationRangeReverse::shootReverse(ValueMap& record, GVTarget* shotTarget) {
    GVGameObject* ownerObject = getOwner();
    // Only the modifier branch reads "delay_in"; without a modifier the shot leaves at once.
    if (has(data, "modifier")) {
        if (shotTarget && shotTarget->getObject()) {
            GVModifierFactory::getInstance()->applyModifiers(
                shotTarget->getObject(), get(data, "modifier"), level, 0,
                ownerObject ? ownerObject->getArmyType() : 2, nullptr);
        }
        if (ownerObject) {
            // The delayed shot outlives this call, so it holds its own reference. The deleter
            // releases it once the last copy of the callback is gone, whether or not it ran. A
            // shared_ptr built with a deleter calls it for null too, hence the test inside.
            if (shotTarget) shotTarget->retain();
            std::shared_ptr<GVTarget> held(shotTarget, [](GVTarget* t) {
                if (t) t->release();
            });
            // The record is copied because the caller's reference may be gone when the delay ends.
            scheduleOn(ownerObject, floatOr(data, "delay_in", 0.0f),
                       [this, copy = record, held]() mutable { fireReverse(copy, held.get()); });
        }
    } else {
        fireReverse(record, shotTarget);
    }
    // Moves on at once, even when the shot itself is delayed. Three sides give the indices 0, 1,
    // 2, 0.
    if (!sides.empty()) {
        ++sideIndex;
        if (sideIndex >= static_cast<int>(sides.size())) sideIndex = 0;
    }
}

void GVSkillUnitAnimationRangeReverse::fireReverse(ValueMap& record, GVTarget* shotTarget) {
    // With nobody to shoot from, the arrival is reported directly. Naming the base version skips
    // the healing in this class's override, since no blow was dealt.
    if (shotTarget == nullptr || !shotTarget->isTargetAlive()) {
        GVSkillUnitAnimationRange::receiveProyectil(shotTarget);
        return;
    }
    shotTarget->update(GVTarget::kLookAhead);
    const Vec2 start = shotTarget->getPositionByName("center");
    // The destination is the shoot position as it is at launch, not the owner object.
    GVTarget* destination = GVTarget::createWithPosition(getShootPosition(""), false);
    GVBullet* bullet =
        GVBulletFactory::getInstance()->createBullet(record, start, destination, getOwner(), level);
    if (bullet) {
        if (GVStage* scene = GVStage::current()) scene->addToTopLayer(bullet, 0);
    }
    // Two zero bounds mean a shot without a blow; 0 to 5 still strikes. The blow does not depend
    // on whether a bullet was created.
    if (shotTarget->isTargetAlive() && (damageMin != 0 || damageMax != 0)) {
        GVUnit* unit = shotTarget->getObject();
        unit->receiveDamage(
            GVUtils::randomInt(damageMin, damageMax), damageType, ignoreArmorPoints,
            [this](GVUnit* hit, int damage) { onDamageReceived(hit, damage); }, getOwner(), 0.0f);
    }
}

void GVSkillUnitAnimationRangeReverse::onDamageReceived(GVUnit* unit, int damage) {
    GVSkillUnitAnimationRange::onDamageReceived(unit, damage);
    // Kept for receiveProyectil, which runs later and is not told the damage. Only the latest blow
    // is remembered.
    lastDamage = damage;
}

void GVSkillUnitAnimationRangeReverse::receiveProyectil(GVTarget* arrived) {
    GVSkillUnitAnimationRange::receiveProyectil(arrived);
    // Only a cast still running after the arrival heals: one that the
    // arrival ended (no "delay_to_end", no end animation) does not.
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || ownerObject->getActiveSkill() != this) return;
    if (revertedShare <= 0.0f) return;
    // The product is cut toward zero: a share of 0.25 turns 50 damage into 12 health, and 3 damage
    // into 0.
    if (GVUnit* unit = ownerAsUnit()) unit->heal(engine::truncateSaturating<int>(revertedShare * lastDamage));
}

// --- Partner targeting ---

bool GVSkillUnitAnimationRangeWithPartner::findTargetsInScene() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return false;
    GVGameObject* holder = ownerObject->getHolder();
    // The copy holds a reference on each partner until this search ends.
    const GVRetainedList<GVGameObject> partners =
        holder ? holder->getAttachedUnits() : GVRetainedList<GVGameObject>();

    const GVSkillTargetQueries& queries = GVSkillTargetQueries::get();
    const int army = queries.getTargetArmy(ownerObject->getArmyType(), targetArmy);
    // Asks for as many candidates as there are attached units. With three soldiers and three
    // different enemies found, the other two can occupy at most two of them, so one stays free.
    const GVRetainedList<GVTarget> found =
        queries.getUnitsInRange(army, static_cast<int>(partners.size()), searchType, targetFilter,
                                findTargetsWithPriority, false);
    if (found.empty()) {
        setTarget(nullptr);
        targets.clear();
        // A failed first search sets the wait before the next try; a failed retargeting leaves the
        // cooldown alone.
        if (!retargeting) cooldownRemaining = cooldownWait;
        return false;
    }

    const std::string id = getId();
    const auto taken = [&](GVTarget* candidate) {
        for (GVGameObject* partner : partners) {
            if (partner == nullptr || partner == ownerObject) continue;
            GVSkill* same = partner->getSkill(id);
            GVTarget* aimed = same ? same->getTarget() : nullptr;
            // Compares the units behind the targets, because two soldiers can hold different
            // GVTarget objects for the same unit.
            if (aimed && aimed->getObject() == candidate->getObject()) return true;
        }
        return false;
    };
    GVTarget* chosen = nullptr;
    for (GVTarget* candidate : found) {
        if (!taken(candidate)) {
            chosen = candidate;
            break;
        }
    }
    // The list is not empty here, so the range from 0 to size - 1 is valid: two candidates give
    // index 0 or 1.
    if (chosen == nullptr)
        chosen = found[GVUtils::randomInt(0, static_cast<int>(found.size()) - 1)];
    setTarget(chosen);
    return true;
}
