/*
 * Builds one tower cast out of timed actions. start puts the start animation and the delay before
 * execAction on the tower, then lets the current shooter play its own animation; keys of the
 * record decide which of these calls finish. With an in/out animation the cast stays open until
 * receiveProyectil plays the second half, or until a timeout if no projectile names this skill.
 * The suffix and the start animation key are read inside start, so they have to be set before it.
 */
#include "game/skills/tower/GVSkillTowerSimpleAnimation.h"

#include <algorithm>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerUnit.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"  // the target record follows its unit weakly

using engine::Value;
using engine::ValueMap;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

GVSkillTowerSimpleAnimation::~GVSkillTowerSimpleAnimation() = default;

bool GVSkillTowerSimpleAnimation::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // The record was moved into the base, so the values are read from `data` from here on.
    actionTime = floatOr(data, "action_time", 0.0f);
    shooterAsEnd = boolOr(data, "shooter_as_end", false);
    animationSuffix.clear();
    // The start sound is played at the end of `start`, where the suffix
    // decides between the plain and the suffixed sound.
    playStartSound = false;
    suffixSound = mapAt(data, "sound_sufix");
    return true;
}

GVTower* GVSkillTowerSimpleAnimation::getTowerOwner() const {
    GVGameObject* object = getOwner();
    return object != nullptr ? object->asTower() : nullptr;
}

GVTarget* GVSkillTowerSimpleAnimation::getAimedTarget() const {
    if (maxTargets < 2) return target;
    return targets.empty() ? nullptr : targets.front();
}

float GVSkillTowerSimpleAnimation::getActionTime() { return actionTime; }

void GVSkillTowerSimpleAnimation::start() {
    // Has to come before the actions below are added: a start stops what is still pending on the
    // tower, and would take them with it.
    GVSkill::start();
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;

    const bool hasStartAnimation = has(data, startAnimationKey.c_str());
    const bool actionOnFinish = boolOr(data, "exec_action_on_finish", false);
    // With "fire" in the record and the suffix "_hot" the tower plays "fire_hot". The suffix does
    // not affect hasStartAnimation, which looks at the key alone.
    const std::string startName = stringAt(data, startAnimationKey) + animationSuffix;
    // Used at most once per cast: after the start animation if there is one, otherwise after the
    // action delay.
    const auto done = guardCall([this] { finish(); });
    float startAnimationTime = 0.0f;
    if (shooterAsEnd) {
        // The shooter's animation ends the cast; the tower's only plays.
        if (engine::Action* animate = ownerObject->createAnimateAction(startName)) {
            startAnimationTime = timedAnimation(animate)->getDuration();
            ownerObject->runAction(animate);
        }
    } else if (hasStartAnimation) {
        ownerObject->runAction(engine::Sequence::create(
            timedAnimation(ownerObject->createAnimateAction(startName)), engine::CallFunc::create(done)));
    }

    if (!actionOnFinish) {
        // Beside the start animation on the same node: a start animation
        // shorter than the action time finishes the cast before the action.
        std::vector<engine::FiniteTimeAction*> steps;
        // Asks the virtual method, not the field, because a subclass may give a charged shot a
        // different delay.
        steps.push_back(engine::DelayTime::create(getActionTime()));
        steps.push_back(engine::CallFunc::create(guardCall([this] { execAction(); })));
        if (!hasStartAnimation) steps.push_back(engine::CallFunc::create(done));
        ownerObject->runAction(engine::Sequence::create(steps));
    }

    const bool shooterEnds = shooterAsEnd && animatesShooter();
    // False when nothing above or in animateShooter will call finish. Example: "shooter_as_end" is
    // set, a start animation exists, but there is no shooter to animate. With an action time of
    // 0.5 and an animation of 0.8 the fallback below then ends the cast after 0.8 s.
    const bool endsByRule = (!shooterAsEnd && hasStartAnimation) ||
                            (!hasStartAnimation && !actionOnFinish) || shooterEnds;
    if (shooterEnds && boolOr(data, "animation_shooter_inout", false)) {
        // The cast waits for its projectile's report. A projectile that names
        // no skill to report to never would, and would hold the tower for
        // good: that cast ends after a while.
        if (!projectileReportsBack()) {
            engine::log("Tower skill \"%s\": its projectile reports to no skill; the cast "
                        "ends after %.0f s",
                        getId().c_str(), kReportBackTimeout);
            finishAfter(kReportBackTimeout);
        }
    } else if (!endsByRule) {
        // Nothing in the record ends this cast: it ends with its animation.
        finishAfter(std::max(getActionTime(), startAnimationTime));
    }

    // Stops the shooter's actions, not the tower's, so the timers set above keep running.
    animateShooter();
    createCastObjects();
    playSound(animationSuffix.empty() ? startSound : suffixSound);
}

bool GVSkillTowerSimpleAnimation::projectileReportsBack() const {
    const auto namesThis = [this](const Value& entry) {
        return skill_record::isMap(entry) &&
               get(entry.asValueMap(), "warn_skill").asString() == getId();
    };
    // One record, or a list of them: "proyectile" of the single shot and
    // "proyectiles" of the shot at several targets.
    for (const char* key : {"proyectile", "proyectiles"}) {
        // Either key may hold a map or a list; a missing key is neither and is passed over. One
        // matching entry is enough: if one of three projectiles names this skill, the cast can
        // wait for it.
        const Value& projectile = get(data, key);
        if (namesThis(projectile)) return true;
        if (!skill_record::isList(projectile)) continue;
        for (const Value& entry : projectile.asValueVector()) {
            if (namesThis(entry)) return true;
        }
    }
    return false;
}

// Asked by start before animateShooter runs, because "shooter_as_end" brings no end by itself when
// there is no shooter or no animation for it.
bool GVSkillTowerSimpleAnimation::animatesShooter() const {
    const GVTower* tower = getTowerOwner();
    return tower != nullptr && tower->getCurrentShooter() != nullptr &&
           has(data, "animation_shooter");
}

// The timer is not cancelled when the cast ends earlier, so it goes through finishIfActive: by
// then another skill, or none, may be active, and finishing would hit the wrong moment.
void GVSkillTowerSimpleAnimation::finishAfter(float seconds) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    ownerObject->runAction(engine::Sequence::create(
        engine::DelayTime::create(seconds),
        engine::CallFunc::create(guardCall([this] { finishIfActive(); }))));
}

void GVSkillTowerSimpleAnimation::finishIfActive() {
    const GVGameObject* ownerObject = getOwner();
    if (ownerObject != nullptr && ownerObject->getActiveSkill() == this) finish();
}

void GVSkillTowerSimpleAnimation::createCastObjects() {
    GVGameObject* ownerObject = getOwner();
    const engine::Value& list = skill_record::get(data, "cast_objects");
    if (ownerObject == nullptr || !skill_record::isList(list)) return;
    for (const engine::Value& entry : list.asValueVector()) {
        if (!skill_record::isMap(entry)) continue;
        const ValueMap& description = entry.asValueMap();
        if (!skill_record::isMap(skill_record::get(description, "position"))) {
            engine::log("GVSkillTowerSimpleAnimation: a cast object of \"%s\" has no position",
                        getId().c_str());
            continue;
        }
        const engine::Vec2 at = GVUtils::vec2FromValueMap(mapAt(description, "position"));
        // Placed on the layer the record names; one that names none sits on the tower.
        GVStage* stage = GVStage::current();
        GVGameObject* object =
            stage != nullptr ? stage->createCommonObjectWithOwner(description, at, nullptr, nullptr) : nullptr;
        if (object == nullptr) continue;
        // The same position is used either way, so it counts from the tower's origin for a child
        // of the tower and from the layer's origin otherwise. An object that already has a parent
        // must not be added again.
        if (object->getParent() == nullptr) ownerObject->addChild(object, skill_record::intOr(description, "z", 0));
        melee_effects::applyColorGrading(object);
    }
}

void GVSkillTowerSimpleAnimation::animateShooter() {
    GVTower* tower = getTowerOwner();
    if (tower == nullptr || !tower->hasShooters() || !has(data, "animation_shooter")) return;
    GVTowerUnit* shooter = tower->getCurrentShooter();
    if (shooter == nullptr) return;

    const bool inOut = boolOr(data, "animation_shooter_inout", false);
    std::string name = stringAt(data, "animation_shooter");
    if (boolOr(data, "animation_shooter_updown", false)) {
        const bool below = isTargetBelowShooter(shooter);
        // For "shoot" and a target below this gives "shootDownIn" with in/out and "shootDown"
        // without; "Up" also covers a cast with no target. receiveProyectil builds the matching
        // "Out" names, so the two must change together.
        name += below ? (inOut ? "DownIn" : "Down") : (inOut ? "UpIn" : "Up");
        shooter->setFacingDown(below);
    } else if (inOut) {
        name += "In";
    }

    // Also drops an idle call, a finish call or an "Out" half still pending from an earlier shot,
    // which would otherwise cut into this one.
    shooter->stopAllActions();
    engine::ActionInterval* animate = timedAnimation(shooter->createAnimateAction(name));
    // The sequence runs on the shooter, so the shooter outlives its calls.
    const auto idle = [shooter] { shooter->runIdleAnimation(); };
    if (!shooterAsEnd) {
        shooter->runAction(engine::Sequence::create(animate, engine::CallFunc::create(idle)));
    } else if (!inOut) {
        shooter->runAction(engine::Sequence::create(
            animate, engine::CallFunc::create(guardCall([this] { finish(); })),
            engine::CallFunc::create(idle)));
    } else {
        // The second half plays when the projectile reports back.
        shooter->runAction(animate);
    }
    // Assigned on each shot, false included, so a shooter mirrored for a target on the left turns
    // back for one on the right.
    shooter->setFlippedX(shouldFlipShooter(shooter));
}

bool GVSkillTowerSimpleAnimation::isTargetBelowShooter(GVTowerUnit* shooter) {
    GVGameObject* ownerObject = getOwner();
    GVTarget* aimed = getAimedTarget();
    if (ownerObject == nullptr || shooter == nullptr || aimed == nullptr) return false;
    // The shooter's position is relative to the tower, hence the sum. Tower at 300 and shooter at
    // 40 give 340: a hit point at 320 is below, one at exactly 340 is not.
    return ownerObject->getPositionY() + shooter->getPositionY() > aimed->getHitPosition().y;
}

bool GVSkillTowerSimpleAnimation::shouldFlipShooter(GVTowerUnit* shooter) {
    if (shooter == nullptr || !shooter->isFlipOnShoot()) return false;
    GVGameObject* ownerObject = getOwner();
    GVTarget* aimed = getAimedTarget();
    if (ownerObject == nullptr || aimed == nullptr) return false;
    // Compares with the tower's x, not the shooter's: a tower at 500 mirrors its shooter for a
    // target at 420, and not for one straight above or below.
    return ownerObject->getPositionX() > aimed->getHitPosition().x;
}

void GVSkillTowerSimpleAnimation::receiveProyectil(GVTarget* /*record*/) {
    GVTower* tower = getTowerOwner();
    GVTowerUnit* shooter = tower ? tower->getCurrentShooter() : nullptr;
    if (shooter == nullptr) return;
    std::string name = stringAt(data, "animation_shooter");
    if (boolOr(data, "animation_shooter_updown", false)) {
        // The side is worked out again from where the target is now, so it can differ from the
        // half played at the start if the target has crossed the shooter's height.
        name += isTargetBelowShooter(shooter) ? "DownOut" : "UpOut";
    } else {
        name += "Out";
    }
    const auto idle = [shooter] { shooter->runIdleAnimation(); };
    shooter->runAction(engine::Sequence::create(
        timedAnimation(shooter->createAnimateAction(name)),
        // A report after the cast was ended by its timeout ends nothing.
        engine::CallFunc::create(guardCall([this] { finishIfActive(); })),
        engine::CallFunc::create(idle)));
}
