/*
 * Carries out the repair of one overheated unit at a time. The search picks the unit, start()
 * takes hold of its overheat skill and stops the explosion timer, and a delayed call then adds the
 * beam. A repair ends in finish(), which hands the unit back through onRepaired(), or in
 * abandonRepair(), which makes it explode. Both endings drop the beam and the overheat reference,
 * so those two pointers are set only while a repair is under way.
 */
#include "game/skills/unit/GVSkillUnitRepair.h"

#include "engine/2d/ActionComposite.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillUnitOverheat.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using skill_record::get;

GVSkillUnitRepair* GVSkillUnitRepair::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitRepair>(owner, std::move(record));
}

GVSkillUnitRepair::~GVSkillUnitRepair() {
    if (ray) ray->release();
    if (overheat) overheat->release();
}

bool GVSkillUnitRepair::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    repairsDone = 0;
    // One overheated unit at a time.
    maxTargets = 1;
    minTargets = 1;
    const engine::Value& sound = get(data, "sound_repair");
    soundRepair = skill_record::isMap(sound) ? sound.asValueMap() : ValueMap{};
    return true;
}

// Reads the single `target`, which is enough because init() limits the search to one; null when
// nothing is targeted.
GVUnit* GVSkillUnitRepair::getRepairedUnit() const {
    return target ? target->getObject() : nullptr;
}

bool GVSkillUnitRepair::canStart() {
    const auto* unit = dynamic_cast<const GVUnit*>(getOwner());
    if (unit == nullptr || !GVSkill::canStart() || unit->isInMelee(true)) return false;
    // The search runs last because it sets the target that start() then reads.
    return findTargets() && getRepairedUnit() != nullptr;
}

bool GVSkillUnitRepair::isValidTarget(GVUnit* unit) {
    const GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // The being-repaired mark set by start() keeps a second repairer off the same unit.
    if (!GVSkillUnitOverheat::isOverheated(unit) || GVSkillUnitOverheat::isBeingRepaired(unit)) {
        return false;
    }
    return GVUtils::isInsideRange(ownerObject->getPosition(), unit->getPosition(), 0.0f,
                                  skill_record::floatOr(data, "range", 0.0f), Vec2::ZERO);
}

void GVSkillUnitRepair::start() {
    GVUnit* repaired = getRepairedUnit();
    auto* found =
        repaired ? dynamic_cast<GVSkillUnitOverheat*>(repaired->getSkill("overheat")) : nullptr;
    if (found == nullptr) return;
    // Retained before the old one is released, since both may be the same skill.
    found->retain();
    if (overheat) overheat->release();
    overheat = found;
    loopTime = overheat->getRepairLoopTimes();
    overheat->cancelExplosionTimer();
    GVSkillUnitAnimation::start();
    GVSkillUnitOverheat::setBeingRepaired(repaired, true);
    if (GVGameObject* ownerObject = getOwner()) {
        ownerObject->runAction(
            GVUtils::createDelayedCall(guardCall([this] { createRay(); }), actionTime));
    }
    playSound(soundRepair);
}

void GVSkillUnitRepair::createRay() {
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    const engine::Value& description = get(data, "ray");
    if (ownerObject == nullptr || scene == nullptr || !skill_record::isMap(description)) return;
    const engine::Value& offsetValue = get(data, "ray_offset");
    Vec2 offset;
    if (skill_record::isMap(offsetValue)) {
        offset = Vec2(get(offsetValue.asValueMap(), "x").asFloat(),
                      get(offsetValue.asValueMap(), "y").asFloat());
    }
    // The offset is written for an unflipped owner: (10, 5) becomes (-10, 5) when it is flipped.
    if (ownerObject->isFlippedX()) offset.x = -offset.x;
    GVBullet* beam = GVBulletFactory::getInstance()->createBullet(
        description.asValueMap(), ownerObject->getAnchorWorldPosition() + offset, target,
        ownerObject, level);
    if (beam == nullptr) return;
    // The old beam goes only once the new one exists, so a failed creation leaves it in place.
    endRay();
    beam->retain();
    ray = beam;
    scene->addToTopLayer(beam, 0);
}

void GVSkillUnitRepair::endRay() {
    if (ray == nullptr) return;
    GVBullet* beam = ray;
    // Cleared before stopBullet(), so a nested call finds no beam and cannot release it twice.
    ray = nullptr;
    beam->stopBullet();
    beam->release();
}

void GVSkillUnitRepair::playNextAnimation() {
    // With a loopTime of 3, the beam goes on the call that finds loopCount at 3.
    if (loopCount == loopTime) endRay();
    GVSkillUnitAnimation::playNextAnimation();
}

void GVSkillUnitRepair::finish() {
    GVSkillUnitAnimation::finish();
    GVUnit* repaired = getRepairedUnit();
    // A unit that is no longer overheated is not counted as repaired.
    if (repaired != nullptr && overheat != nullptr && GVSkillUnitOverheat::isOverheated(repaired)) {
        ++repairsDone;
        GVSkillUnitOverheat::setBeingRepaired(repaired, false);
        overheat->onRepaired();
    }
    endRay();
    if (overheat) {
        overheat->release();
        overheat = nullptr;
    }
}

// A second call does nothing: by then both pointers are null, so overlapping cancel paths explode
// the unit once.
void GVSkillUnitRepair::abandonRepair() {
    if (getRepairedUnit() != nullptr && overheat != nullptr) overheat->explode();
    endRay();
    if (overheat) {
        overheat->release();
        overheat = nullptr;
    }
}

void GVSkillUnitRepair::cancelActiveCustom() {
    abandonRepair();
    GVSkillUnitAnimation::cancelActiveCustom();
}

bool GVSkillUnitRepair::forceCancel() {
    // A refused cancel leaves the repair and its beam running.
    if (!GVSkillUnitAnimation::forceCancel()) return false;
    abandonRepair();
    return true;
}

bool GVSkillUnitRepair::onBlocked() {
    if (GVGameObject* ownerObject = getOwner()) {
        // The active slot is emptied before the next queued skill is tried; onSkillsFinished() is
        // called only if none starts.
        ownerObject->setActiveSkill(nullptr);
        if (!ownerObject->startNextQueuedSkill()) ownerObject->onSkillsFinished();
    }
    abandonRepair();
    return true;
}
