// The loops of an animated cast, its end, and what the skill does when the
// cast is cut short, when a projectile reports back, when the owner dies or
// is ordered away, and while the unit walks during the cast.

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

// With an angle table the names come only from the current entry; the record's own "animation_end"
// and "animation_loop" are not used as a fallback.
void GVSkillUnitAnimation::getLoopAnimationNames(std::string& endName,
                                                 std::string& loopName) const {
    // Entries are looked up under the angle name alone, without a side.
    const ValueMap& source = has(data, "angle_animation")
                                 ? mapAt(mapAt(data, "angle_animation"), angleName.c_str())
                                 : data;
    endName = stringAt(source, "animation_end");
    loopName = stringAt(source, "animation_loop");
}

void GVSkillUnitAnimation::playNextAnimation() {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    std::string endName;
    std::string loopName;
    getLoopAnimationNames(endName, loopName);

    // The count is tested before a loop is scheduled. With `loopTime` 3, calls at counts 0, 1 and
    // 2 each play a loop, and the fourth call ends the cast; with 0 the first call goes straight
    // to the end.
    if (loopCount == loopTime || (loopEndOnLostTarget && targetLost)) {
        // Reset so that a loss noticed in this cast does not cut short the loops of the next one.
        targetLost = false;
        ++loopCount;
        if (endName.empty()) {
            finish();
        } else {
            ownerObject->runAction(GVUtils::createSequenceWithCall(
                timedAnimation(ownerObject->createAnimateAction(endName)),
                guardCall([this] { finish(); })));
        }
        return;
    }

    const auto action = guardCall([this] { execAction(); });
    // Each loop schedules its successor from its own end callback, so only one step is queued at a
    // time and the ending conditions are checked afresh between loops.
    const auto next = guardCall([this] { playNextAnimation(); });
    // Counted loops take "action_time" without the cast's suffix.
    if (has(data, "action_time")) {
        ownerObject->runAction(GVUtils::createAnimateWithCallbacks(
            timedAnimation(ownerObject->createAnimateAction(loopName)), next, action, actionTime));
    } else {
        const GVFrameCallbackMap callbacks{
            {actionFrame, [action](engine::Node*, int) { action(); }}};
        ownerObject->runAction(GVUtils::createSequenceWithCall(
            timedAnimation(ownerObject->createAnimateActionWithCallbacks(loopName, callbacks)),
            next));
    }
    // Counts loops started, not completed: while the first one plays, the value is already 1.
    ++loopCount;
}

// Has no end of its own and never calls `finish`; the cast stays open until something else ends
// it, such as `receiveProyectil`.
void GVSkillUnitAnimation::playLoopForever() {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    const ValueMap& source = has(data, "angle_animation")
                                 ? mapAt(mapAt(data, "angle_animation"), angleName.c_str())
                                 : data;
    engine::Action* loop = ownerObject->createAnimateAction(stringAt(source, "animation_loop"));
    // Only an interval action can be repeated; if the created action is of another kind, nothing
    // is run.
    if (auto* interval = dynamic_cast<engine::ActionInterval*>(loop)) {
        ownerObject->runAction(engine::RepeatForever::create(interval));
    }
}

void GVSkillUnitAnimation::startTimedLoop() {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    std::string endName;
    std::string loopName;
    getLoopAnimationNames(endName, loopName);

    if (boolOr(data, "single_frame_loop", false)) {
        // Holds a still picture with no action behind it, so the delayed call below is what moves
        // the cast on.
        ownerObject->showAnimationFrame(loopName, 0);
    } else if (auto* loop = dynamic_cast<engine::ActionInterval*>(
                   ownerObject->createAnimateAction(loopName))) {
        ownerObject->runAction(engine::RepeatForever::create(loop));
    }
    // Without a positive duration no end is scheduled, and the loop runs until it is stopped from
    // outside.
    if (loopDuration > 0.0f) {
        engine::Action* end = GVUtils::createDelayedCall(
            guardCall([this, endName] { finishLoop(endName); }), loopDuration);
        end->setTag(kTimedLoopEndTag);
        ownerObject->runAction(end);
    }
}

void GVSkillUnitAnimation::finishLoop(std::string endName) {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    if (endName.empty()) {
        finish();
        return;
    }
    // The repeating loop would otherwise run on beside the end animation. The stop must come
    // before the new sequence is started, or it would remove the pending `finish` too. An action
    // still waiting on its timer is dropped as well.
    ownerObject->stopAllActions();
    ownerObject->runAction(
        GVUtils::createSequenceWithCall(timedAnimation(ownerObject->createAnimateAction(endName)),
                                        guardCall([this] { finish(); })));
}

void GVSkillUnitAnimation::endWithAnimation(std::string endName) {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    // Stops before looking at the name, unlike `finishLoop`, so an endless loop also ceases when
    // there is no end animation to replace it.
    ownerObject->stopAllActions();
    if (endName.empty()) {
        finish();
        return;
    }
    ownerObject->runAction(
        GVUtils::createSequenceWithCall(timedAnimation(ownerObject->createAnimateAction(endName)),
                                        guardCall([this] { finish(); })));
}

void GVSkillUnitAnimation::receiveProyectil(GVTarget* /*record*/) {
    GVGameObject* ownerObject = owner.get();
    // A projectile may report after its cast has ended or another skill has taken over; ending
    // anything then would disturb the wrong cast.
    if (ownerObject == nullptr || ownerObject->getActiveSkill() != this) return;
    const ValueMap& source = has(data, "angle_animation")
                                 ? mapAt(mapAt(data, "angle_animation"), angleName.c_str())
                                 : data;
    std::string endName = stringAt(source, "animation_end");
    if (!has(data, "delay_to_end")) {
        endWithAnimation(std::move(endName));
        return;
    }
    // The loop keeps playing during the delay: with 0.3, the end animation starts 0.3 seconds
    // after the report.
    ownerObject->runAction(engine::Sequence::create(
        engine::DelayTime::create(get(data, "delay_to_end").asFloat()),
        engine::CallFunc::create(guardCall([this, endName] { endWithAnimation(endName); }))));
}

// --- End of the cast and interruptions ---

void GVSkillUnitAnimation::finish() {
    variantSuffix.clear();
    randomIndex = -1;
    GVUnit* unit = getAnimatedUnit();
    if (unit && boolOr(data, "on_moving", false)) {
        // Undoes what `start` set for a moving cast, before the base closes the skill.
        unit->setKeepAnimationWhileWalking(false);
        unit->clearWalkFacing();
    }
    GVSkill::finish();
}

void GVSkillUnitAnimation::cancelActiveCustom() {
    GVSkill::cancelActiveCustom();
    GVUnit* unit = getAnimatedUnit();
    if (unit && boolOr(data, "on_moving", false)) {
        // This path does not go through `finish`, so the walking state has to be released here as
        // well.
        unit->setKeepAnimationWhileWalking(false);
        unit->clearWalkFacing();
    }
    firstTimeAnimation = configuredFirstTimeAnimation;
}

bool GVSkillUnitAnimation::preventsMoving() {
    // Despite reading like a query, this changes state: after each call the next cast plays the
    // intro again.
    firstTimeAnimation = configuredFirstTimeAnimation;
    return GVSkill::preventsMoving();
}

bool GVSkillUnitAnimation::onDeath(bool flag) {
    firstTimeAnimation = configuredFirstTimeAnimation;
    return GVSkill::onDeath(flag);
}
