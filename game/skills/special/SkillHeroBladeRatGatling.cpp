#include "game/skills/special/SkillHeroBladeRatGatling.h"

#include "engine/2d/ActionInterval.h"
#include "game/bullets/GVBullet.h"
#include "game/core/GVGameObject.h"
#include "game/modifiers/GVModifier.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using ranged_record::listAt;
using ranged_record::mapAt;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillHeroBladeRatGatling)

bool SkillHeroBladeRatGatling::targetHolds() {
    // With several targets the stream follows the first one listed.
    GVTarget* followed = getFacingTarget();
    if (followed == nullptr || !followed->isTargetAlive()) return false;
    GVUnit* unit = followed->getObject();
    return unit != nullptr && isValidTarget(unit);
}

void SkillHeroBladeRatGatling::execAction() {
    if (!targetHolds()) {
        endStream();
        return;
    }
    // The stream turns toward its target at every shot, retarget or not.
    if (!hasRetarget) flipTowardTarget();
    if (!prepareShot()) return;

    if (has(data, "proyectile")) {
        shootFromRecord();
    } else {
        // A random pick is one shot that the sound's count leaves out.
        const int fired = shootFromRecordList("random_proyectiles");
        if (!boolOr(data, "random_proyectiles", false)) shotsFired += fired;
    }
    playGatlingSound();

    if (hasExtraShots) scheduleNextShot();
    if (preferChangeTarget) changeTargetRequested = true;
    if (getFollowRay()) stopFollowRay();
}

void SkillHeroBladeRatGatling::endStream() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    std::string endName;
    std::string loopName;
    getLoopAnimationNames(endName, loopName);
    ownerObject->stopActionByTag(kNextShotTag);
    endWithAnimation(endName);
}

void SkillHeroBladeRatGatling::playGatlingSound() {
    const int every = intOr(data, "gatling_sound_bullets", 0);
    if (shotsFired != 0 && (every == 0 || shotsFired % every != 0)) return;
    const std::string name = has(data, "gatling_sound") ? get(data, "gatling_sound").asString() : "";
    if (name.empty()) return;
    if (GVSkillSoundPlayer* player = GVSkillServices::getSoundPlayer()) player->playSound(name);
}

void SkillHeroBladeRatGatling::scheduleNextShot() {
    if (extraShotDelays.empty()) return;
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // The delays repeat: the stream goes on until its target gives out.
    if (extraShotIndex >= static_cast<int>(extraShotDelays.size())) extraShotIndex = 0;
    const float delay = extraShotDelays[extraShotIndex].asFloat();
    engine::Action* next = GVUtils::createDelayedCall(guardCall([this] { execAction(); }), delay);
    next->setTag(kNextShotTag);
    ownerObject->runAction(next);
    ++extraShotIndex;
}

void SkillHeroBladeRatGatling::removeFollowModifier() {
    if (target == nullptr || !target->isTargetAlive()) return;
    GVUnit* unit = target->getObject();
    const std::string id = get(mapAt(data, "follow_modifier"), "id").asString();
    if (GVModifier* modifier = unit ? unit->getModifierById(id, false) : nullptr) {
        modifier->remove();
    }
}

void SkillHeroBladeRatGatling::finish() {
    if (boolOr(data, "end_follow_modifier_on_finish", false)) removeFollowModifier();
    shotsFired = 0;
    GVSkillUnitAnimationRange::finish();
}

void SkillHeroBladeRatGatling::cancelActiveCustom() {
    shotsFired = 0;
    if (following || boolOr(data, "end_follow_modifier_on_finish", false)) {
        following = false;
        removeFollowModifier();
    }
    stopFollowRay();
    stopCancelRay();
}
