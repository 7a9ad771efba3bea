/*
 * Turns a skill record into a cast played as actions on the owning object. `init` and
 * `loadLevelValues` read the settings, and `start` then resolves one cast animation name and hands
 * it to either the single or the loop runner. Both runners queue guarded callbacks, so
 * `execAction` and `finish` arrive later from the owner's running actions, not from `start`
 * itself. The chosen angle name, variant suffix, random pick and action time are kept in fields
 * that the loop and end phases read afterwards. The angle and mirroring helpers can also be called
 * with an explicit target.
 */
#include "game/skillcore/GVSkillUnitAnimation.h"

#include <cmath>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillAnimationReads.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/UnitRollerDozer.h"

using engine::Value;
using engine::ValueMap;
using skill_animation::mapAt;
using skill_animation::stringAt;
using skill_animation::timedAnimation;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// The entry that stands for the whole map when the wanted one is missing:
// the smallest key, so that the choice does not depend on hash order.
ValueMap::const_iterator firstEntry(const ValueMap& map) {
    // On an empty map this returns `end()`, which must not be dereferenced; the caller checks for
    // emptiness first. With keys "up", "down" and "lateral" the result is "down".
    auto first = map.begin();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->first < first->first) first = it;
    }
    return first;
}

}  // namespace

GVSkillUnitAnimation::~GVSkillUnitAnimation() = default;

GVSkillUnitAnimation* GVSkillUnitAnimation::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<GVSkillUnitAnimation>(owner, std::move(record));
}

bool GVSkillUnitAnimation::init(GVGameObject* ownerObject, ValueMap record) {
    // The record is moved into the base here, so every later read has to go through `data`;
    // reading `record` after this line would see a moved-from map.
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    actionTime = floatOr(data, "action_time", 0.0f);
    actionFrame = intOr(data, "action_frame", 0);
    configuredFirstTimeAnimation = stringAt(data, "animation_first_time");
    // Arms the one-off intro for the first cast. The configured copy stays untouched, because
    // playing the intro empties this one.
    firstTimeAnimation = configuredFirstTimeAnimation;
    endAnimation = stringAt(data, "animation_end");
    variantSuffix.clear();
    randomIndex = -1;
    const Value& sideList = get(data, "sides");
    // Anything other than a list counts as no sides, which gives index -1 and leaves angle names
    // without a side part.
    sides = skill_record::isList(sideList) ? sideList.asValueVector() : engine::ValueVector{};
    sideIndex = sides.empty() ? -1 : 0;
    loopEndOnLostTarget = boolOr(data, "loop_end_on_lost_target", false);
    return true;
}

void GVSkillUnitAnimation::loadLevelValues() {
    GVSkill::loadLevelValues();
    // A missing value becomes 0, and the zeros choose the kind of loop: a nonzero duration selects
    // the timed loop, while a zero duration leaves the counted or waiting one.
    loopTime = skill_record::hasLevelValue(data, "loop_time")
                   ? GVUtils::getIntForLevel(level, get(data, "loop_time"))
                   : 0;
    loopDuration = skill_record::hasLevelValue(data, "loop_duration")
                       ? GVUtils::getFloatForLevel(level, get(data, "loop_duration"))
                       : 0.0f;
}

GVUnit* GVSkillUnitAnimation::getAnimatedUnit() const {
    // Asked of the object itself, so that it holds whether or not the stage
    // installed its owner queries.
    GVGameObject* object = owner.get();
    return object != nullptr ? object->asUnit() : nullptr;
}

GVTarget* GVSkillUnitAnimation::getFacingTarget() const {
    // A single-target skill answers with `target` even when that is null; it does not fall back to
    // the list.
    if (maxTargets == 1) return target;
    return targets.empty() ? nullptr : targets.front();
}

void GVSkillUnitAnimation::execAction() {}

void GVSkillUnitAnimation::updateCustom() {
    GVSkill::updateCustom();
    if (!boolOr(data, "on_moving", false)) return;
    if (GVUnit* unit = getAnimatedUnit()) unit->updateWalking();
}

// --- Cast start ---

void GVSkillUnitAnimation::start() {
    GVSkill::start();
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr) return;
    GVUnit* unit = getAnimatedUnit();

    // Both keys are built before the branches below, because the current-angle branch rewrites
    // `variantSuffix`. A suffix "B" set beforehand reads "animation_startB" and "action_timeB".
    const std::string startKey = "animation_start" + variantSuffix;
    const std::string timeKey = "action_time" + variantSuffix;
    std::string castAnimation;
    bool loopMode = false;

    // The first matching source wins: angle table, random list, idle animation, current facing,
    // then the plain record. A record holding several of these keys uses only the earliest.
    if (has(data, "angle_animation")) {
        getAngleAnimationName();
        std::string entryName = angleName;
        // The side goes into the lookup key only, not into `angleName`. With angle "up" and side
        // "Left" the entry sought is "upLeft", while `angleName` remains "up" for the later
        // phases.
        if (sideIndex >= 0 && sideIndex < static_cast<int32_t>(sides.size())) {
            entryName += sides[static_cast<size_t>(sideIndex)].asString();
        }
        const ValueMap& angles = mapAt(data, "angle_animation");
        auto found = angles.find(entryName);
        if (found == angles.end() && !angles.empty()) {
            found = firstEntry(angles);
            // The substitute's key is stored so that the loop and end animations come from the
            // same entry as the cast animation. If "upLeft" is missing and "down" is the smallest
            // key, all phases use "down".
            angleName = found->first;
        }
        const ValueMap& entry = found != angles.end() && skill_record::isMap(found->second)
                                    ? found->second.asValueMap()
                                    : engine::emptyValueMap;
        castAnimation = stringAt(entry, startKey);
        if (has(entry, "action_time")) actionTime = get(entry, "action_time").asFloat();
        // An angle entry loops if it names a loop animation or the level grants counted loops; the
        // plain branch at the end looks only at the record's "animation_loop" key.
        loopMode = has(entry, "animation_loop") || loopTime > 0;
    } else if (has(data, "animation_random")) {
        const Value& list = get(data, "animation_random");
        const engine::ValueVector& entries =
            skill_record::isList(list) ? list.asValueVector() : engine::emptyValueVector;
        if (!entries.empty()) {
            // The upper bound is the last valid index, so three entries ask for 0 to 2. The index
            // is kept in a field so that it can still be read while the cast runs.
            randomIndex = GVUtils::randomInt(0, static_cast<int>(entries.size()) - 1);
            const Value& picked = entries[static_cast<size_t>(randomIndex)];
            const ValueMap& entry =
                skill_record::isMap(picked) ? picked.asValueMap() : engine::emptyValueMap;
            castAnimation = stringAt(entry, startKey);
            // An entry without its own time acts at 0 seconds; it does not inherit the record's
            // value.
            actionTime = floatOr(entry, timeKey.c_str(), 0.0f);
        }
    } else if (boolOr(data, "use_idle_animation", false)) {
        if (unit) unit->runIdleAnimation();
        // `castAnimation` stays empty here, which sends `runLoopCast` to its part without a cast
        // animation and leaves the idle animation playing.
        loopMode = true;
    } else if (boolOr(data, "use_current_angle_animation", false)) {
        // The facing from before the cast's start stopped the walk: the stop clears it (always "lateral").
        const int facing = unit ? unit->getCastFacingSector() : GVUnit::SectorNone;
        const std::string prefix = unit ? unit->getAnimationPrefix() : std::string();
        if (facing == GVUnit::SectorUp) {
            variantSuffix = "Up";
            angleName = prefix.empty() ? "up" : "diagonalUp";
        } else if (facing == GVUnit::SectorDown) {
            variantSuffix = "Down";
            angleName = prefix.empty() ? "down" : "diagonalDown";
        } else {
            variantSuffix.clear();
            angleName = "lateral";
        }
        // The suffix used here is the one just derived from the facing. With prefix "fly", a start
        // name "Shoot" and an upward facing, the result is "flyShootUp".
        castAnimation = prefix + stringAt(data, startKey) + variantSuffix;
        if (auto* roller = dynamic_cast<UnitRollerDozer*>(unit)) roller->setFacingIndex(-1);
    } else {
        castAnimation = stringAt(data, startKey);
        loopMode = has(data, "animation_loop");
    }

    if (loopMode) {
        runLoopCast(castAnimation);
    } else {
        runSingleCast(castAnimation, timeKey);
    }

    flipTowardTarget();
    if (has(data, "run_parent_animation")) {
        if (GVGameObject* holder = ownerObject->getHolder()) {
            // Clears everything the holder was running, not just its animation, before the
            // record's parent animation begins.
            holder->stopAllActions();
            engine::Action* action =
                holder->createAnimateAction(get(data, "run_parent_animation").asString());
            if (action) holder->runAction(action);
        }
    }
    if (unit && boolOr(data, "on_moving", false)) {
        // This setting outlives the call: `finish` or `cancelActiveCustom` has to switch it off
        // again, and `updateCustom` advances the walk in between.
        unit->setKeepAnimationWhileWalking(true);
        unit->walkOnPath(25, 0, true, 50, false, false);
    }
}

void GVSkillUnitAnimation::runSingleCast(const std::string& castAnimation,
                                         const std::string& timeKey) {
    GVGameObject* ownerObject = owner.get();
    GVUnit* unit = getAnimatedUnit();
    // The callbacks are held by value and copied into the actions, since they run after this
    // function has returned.
    const auto action = guardCall([this] { execAction(); });
    const auto done = guardCall([this] { finish(); });
    std::vector<engine::FiniteTimeAction*> steps;

    if (!firstTimeAnimation.empty()) {
        if (unit) unit->showAnimationFrame(firstTimeAnimation, 0);
        engine::Action* first = ownerObject->createAnimateAction(firstTimeAnimation);
        // Emptied as soon as it is used, so following casts skip the intro until an interruption
        // re-arms it.
        firstTimeAnimation.clear();
        if (auto* timed = dynamic_cast<engine::FiniteTimeAction*>(first)) {
            steps.push_back(timed);
            // The intro lengthens the cast, so the remaining cooldown grows by the same amount:
            // 2.0 seconds left plus a 0.5 second intro makes 2.5.
            cooldownRemaining += timed->getDuration();
        }
    }

    // The key only selects timing in seconds over timing by frame. The moment itself comes from
    // `actionTime`, which an angle or random entry may have replaced in `start`.
    if (has(data, timeKey.c_str()) || has(data, "animation_random")) {
        if (unit && endAnimation.empty()) unit->showAnimationFrame(castAnimation, 0);
        steps.push_back(GVUtils::createAnimateWithCallbacks(
            timedAnimation(ownerObject->createAnimateAction(castAnimation)), done, action,
            actionTime));
    } else if (!castAnimation.empty()) {
        if (unit && endAnimation.empty()) unit->showAnimationFrame(castAnimation, 0);
        const GVFrameCallbackMap callbacks{
            {actionFrame, [action](engine::Node*, int) { action(); }}};
        steps.push_back(GVUtils::createSequenceWithCall(
            timedAnimation(ownerObject->createAnimateActionWithCallbacks(castAnimation, callbacks)),
            done));
    } else {
        // With nothing to play, the effect and the end follow each other directly. The effect must
        // come first, because `finish` clears the suffix and random pick that `execAction` may
        // want to read.
        steps.push_back(engine::CallFunc::create(action));
        steps.push_back(engine::CallFunc::create(done));
    }
    ownerObject->runAction(engine::Sequence::create(steps));
}

void GVSkillUnitAnimation::runLoopCast(const std::string& castAnimation) {
    GVGameObject* ownerObject = owner.get();
    GVUnit* unit = getAnimatedUnit();
    const auto action = guardCall([this] { execAction(); });
    // `playNextAnimation` compares this count with `loopTime`, so it must be zero before the first
    // step of each cast.
    loopCount = 0;

    if (!castAnimation.empty()) {
        if (unit) unit->showAnimationFrame(castAnimation, 0);
        engine::ActionInterval* animation =
            timedAnimation(ownerObject->createAnimateAction(castAnimation));
        // The timed and waiting loops run the action once, during the cast animation. The counted
        // loop passes no action here, because each of its loops runs one of its own.
        if (loopDuration != 0.0f) {
            ownerObject->runAction(GVUtils::createAnimateWithCallbacks(
                animation, guardCall([this] { startTimedLoop(); }), action, actionTime));
        } else if (boolOr(data, "on_loop_waiting", false)) {
            ownerObject->runAction(GVUtils::createAnimateWithCallbacks(
                animation, guardCall([this] { playLoopForever(); }), action, actionTime));
        } else {
            ownerObject->runAction(GVUtils::createSequenceWithCall(
                animation, guardCall([this] { playNextAnimation(); })));
        }
        return;
    }

    if (loopDuration == 0.0f) {
        playNextAnimation();
    } else if (boolOr(data, "use_idle_animation", false)) {
        // Two independent timers: with an action time of 0.5 and a duration of 2, the effect comes
        // at 0.5 and the end at 2. The action time must be the shorter one for the effect to fall
        // within the cast.
        ownerObject->runAction(GVUtils::createDelayedCall(action, actionTime));
        // The empty name makes `finishLoop` finish without stopping the owner's actions, so the
        // idle animation is not cut off.
        ownerObject->runAction(GVUtils::createDelayedCall(
            guardCall([this] { finishLoop(std::string()); }), loopDuration));
    } else {
        startTimedLoop();
        ownerObject->runAction(GVUtils::createDelayedCall(action, actionTime));
    }
}

// --- Angle and facing ---

void GVSkillUnitAnimation::getAngleAnimationName() { nameAngleToward(getFacingTarget()); }

void GVSkillUnitAnimation::nameAngleToward(GVTarget* facingTarget, bool firstEntryWhenUnnamed) {
    GVUnit* unit = getAnimatedUnit();
    if (boolOr(data, "use_facing_angle", false)) {
        // The facing from before the cast's start stopped the walk: the stop clears it (always "lateral").
        const int facing = unit ? unit->getCastFacingSector() : GVUnit::SectorNone;
        angleName = facing == GVUnit::SectorUp     ? "up"
                    : facing == GVUnit::SectorDown ? "down"
                                                   : "lateral";
        // Leaving here also skips the idle suffix settings at the end, which apply only to names
        // derived from a target.
        return;
    }

    GVGameObject* ownerObject = owner.get();
    // Without a target there is no angle: the last name stays.
    if (ownerObject == nullptr || facingTarget == nullptr) return;
    const engine::Vec2 to = facingTarget->getPosition();
    const engine::Vec2 from = ownerObject->getAnchorWorldPosition();
    const float radians = std::atan2(to.y - from.y, to.x - from.x);
    const float scaled = radians * 180.0f;
    long angle = std::lround(static_cast<double>(scaled) / M_PI);
    // `atan2` yields -180 to 180 degrees, and this shifts negatives so that the range is 0 to 359.
    // A target straight below gives -90, hence 270; one up and to the left at equal distances
    // gives 135.
    if (angle < 0) angle += 360;

    const Value& table = get(data, "angles");
    if (has(data, "angles")) {
        const engine::ValueVector& entries =
            skill_record::isList(table) ? table.asValueVector() : engine::emptyValueVector;
        bool matched = false;
        for (const Value& value : entries) {
            const ValueMap& entry =
                skill_record::isMap(value) ? value.asValueMap() : engine::emptyValueMap;
            const double from = get(entry, "from").asDouble();
            const double to = get(entry, "to").asDouble();
            // Both bounds are inclusive and the first matching entry wins, so order matters where
            // ranges touch. A range across zero needs two entries, such as 335 to 359 and 0 to 35.
            if (from <= static_cast<double>(angle) && static_cast<double>(angle) <= to) {
                angleName = get(entry, "animation").asString();
                matched = true;
                break;
            }
        }
        if (!matched && firstEntryWhenUnnamed && angleName.empty() && !entries.empty()) {
            const Value& first = entries.front();
            angleName = skill_record::isMap(first) ? get(first.asValueMap(), "animation").asString()
                                                   : std::string();
        }
    } else if (angle > 35 && angle < 145) {
        angleName = "up";
    } else if (angle >= 145 && angle <= 210) {
        angleName = "lateral";
    } else if (angle > 210 && angle < 335) {
        angleName = "down";
    } else {
        angleName = "lateral";
    }

    if (unit == nullptr) return;
    if (boolOr(data, "set_last_angle", false)) {
        unit->setIdleAnimationSuffix(angleName == "up" ? "Up" : "");
    }
    // Runs after the simple variant, so when both keys are present the suffix from this map
    // replaces the one just set.
    if (has(data, "set_custom_last_angle")) {
        unit->setIdleAnimationSuffix(stringAt(mapAt(data, "set_custom_last_angle"), angleName));
    }
}

void GVSkillUnitAnimation::flipTowardTarget() {
    if (!flipTowardTargetEnabled) return;
    // Prefers the single target whatever `maxTargets` says, and uses the list only when there is
    // none.
    flipToward(target ? target : (targets.empty() ? nullptr : targets.front()));
}

void GVSkillUnitAnimation::flipToward(GVTarget* facing) {
    GVGameObject* ownerObject = owner.get();
    if (ownerObject == nullptr || facing == nullptr) return;
    // Unflipped only when the target is strictly to the right. With the owner at x 100, a target
    // at 140 leaves it unflipped, while 100 or 60 flips it.
    ownerObject->setFlippedX(!(facing->getHitPosition().x > ownerObject->getTargetPosition().x));
}
