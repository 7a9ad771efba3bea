/*
 * Two ways for a unit to walk on hidden for a set time: a burrow with an animation at each end,
 * and a stealth that begins and ends at once. The burrow goes from start through "buriedIn", a
 * walk counted down by updateCustom and "buriedOut" to restoreUnit; stealth goes from start
 * through the walk to reveal. Both share applyHiddenWalk and the hidden flag, which pairs each
 * change of speed with one undo, whether the skill finishes or is cancelled. In the burrow,
 * inAnimation tells updateCustom whether to watch for a hang or to count down the walk.
 */
#include "game/skills/movement/GVSkillUnitBuried.h"

#include "engine/2d/ActionInterval.h"
#include "engine/base/Log.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using movement_steps::unitOf;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitBuried)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitStealth)

bool GVSkillUnitBuried::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    inAnimation = false;
    elapsed = 0.0f;
    duration = floatOr(data, "duration", 0.0f);
    // Filled here and again in restoreUnit and reveal, not in start, so both ways out have to
    // reset it for the next cast.
    remaining = duration;
    speedFactor = floatOr(data, "speed_factor", 1.0f);
    // The factor is also divided out of the unit's speed on the way back, which 0 would not allow.
    if (speedFactor == 0.0f) {
        engine::log("GVSkillUnitBuried: \"speed_factor\" 0 would stop the unit for good; using 1");
        speedFactor = 1.0f;
    }
    castBlocked = boolOr(data, "cast_blocked", false);
    decalIn = get(data, "decal_in");
    decalOut = get(data, "decal_out");
    const Value& sound = get(data, "buried_out_sound");
    outSound = skill_record::isMap(sound) ? sound.asValueMap() : ValueMap{};
    return true;
}

bool GVSkillUnitBuried::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = unitOf(this);
    return castBlocked || unit == nullptr || !unit->isFighting();
}

// The caller must have made sure that the owner is a unit; it is used here without a check.
void GVSkillUnitBuried::applyHiddenWalk() {
    GVUnit* unit = unitOf(this);
    unit->setWalkPrefix(get(data, "animation_prefix").asString());
    // Multiplied into the current factor rather than set, so that the way back can divide it out:
    // 1.5 with a speedFactor of 0.5 becomes 0.75, and 0.75 / 0.5 gives 1.5 again.
    unit->setSpeedFactor(unit->getSpeedFactor() * speedFactor);
    hidden = true;
}

void GVSkillUnitBuried::start() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    GVSkill::start();
    movement_steps::placeDecal(decalIn, level, unit);
    unit->releaseBlock();
    unit->setActive(false);
    // Done before applyHiddenWalk, so a modifier that touches the speed is gone before the
    // burrow's own factor is multiplied in.
    unit->removeAllModifiers();
    applyHiddenWalk();
    unit->setHealthBarVisible(false);
    // Set before the animation begins, so updateCustom does not count down the walk while the unit
    // is still going under.
    inAnimation = true;
    elapsed = 0.0f;
    playThen(unit, "buriedIn", guardCall([this] { onBuriedInFinished(); }));
}

void GVSkillUnitBuried::playThen(GVUnit* unit, const std::string& animation,
                                 const std::function<void()>& call) {
    // An animation the unit lacks never calls back: the hang guard of
    // `updateCustom` ends the burrow 15 s after its start.
    auto* animate = dynamic_cast<engine::FiniteTimeAction*>(unit->createAnimateAction(animation));
    if (animate == nullptr) {
        engine::log("buried: no animation \"%s\"; the burrow waits for its hang guard",
                    animation.c_str());
        return;
    }
    unit->runAction(GVUtils::createSequenceWithCall(animate, call));
}

void GVSkillUnitBuried::onBuriedInFinished() {
    inAnimation = false;
    // Restarted here and once more in restoreUnit, so in the end the wait counts from the moment
    // the unit is back.
    resetCooldown();
    movement_steps::resumePath(unitOf(this));
}

void GVSkillUnitBuried::updateCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    elapsed += deltaTime;
    if (inAnimation) {
        if (elapsed > kHangLimit) {
            engine::log("Error: buried was hang");
            onBuriedOutFinished();
        }
        return;
    }
    remaining -= deltaTime;
    if (remaining > 0.0f) {
        unit->updateWalking();
        return;
    }
    // The hidden walk is over. Its actions are stopped before the next animation runs on the same
    // unit, and inAnimation keeps the following updates from entering this part again.
    unit->stopActions();
    inAnimation = true;
    playSound(outSound);
    movement_steps::placeDecal(decalOut, level, unit);
    playThen(unit, "buriedOut", guardCall([this] { onBuriedOutFinished(); }));
}

bool GVSkillUnitBuried::restoreUnit() {
    GVUnit* unit = unitOf(this);
    inAnimation = false;
    // Reset before the early return, so the next burrow has its full time even when there is
    // nothing to restore.
    remaining = duration;
    // The flag lets one call through. A second one returns false, and the speed is not divided
    // twice.
    if (unit == nullptr || !hidden) return false;
    hidden = false;
    unit->setActive(true);
    unit->setWalkPrefix("");
    unit->setHealthBarVisible(true);
    unit->setSpeedFactor(unit->getSpeedFactor() / speedFactor);
    resetCooldown();
    movement_steps::resumePath(unit);
    return true;
}

void GVSkillUnitBuried::onBuriedOutFinished() {
    // Once only: the forced end may come before the animation's own call.
    if (restoreUnit()) GVSkill::finish();
}

void GVSkillUnitBuried::cancelActiveCustom() {
    // A stun cancels every skill: the unit comes back up at once rather than
    // staying hidden and out of play.
    restoreUnit();
    elapsed = 0.0f;
}

// --- Stealth ---

void GVSkillUnitStealth::start() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    GVSkill::start();
    // The mark that updateCustom compares with to notice that the unit's health has changed.
    startHealth = unit->getHealth();
    movement_steps::placeDecal(decalIn, level, unit);
    // Unlike in the burrow, the unit stays active and keeps its modifiers and its health bar; it
    // just cannot be targeted.
    unit->setCanBeTargeted(false);
    unit->setStealthed(true);
    applyHiddenWalk();
    elapsed = 0.0f;
    resetCooldown();
    movement_steps::resumePath(unit);
    attachEffect();
}

// Called when the unit vanishes and again when it reappears, so both moments show the same effect.
// The object becomes a child of the unit, so its offset is relative to the unit and it moves
// along.
void GVSkillUnitStealth::attachEffect() {
    GVUnit* unit = unitOf(this);
    const Value& effect = get(data, "effect");
    if (unit == nullptr || !skill_record::isMap(effect)) return;
    effectOffset = melee_effects::pointOf(get(effect.asValueMap(), "effect_offset"));
    GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
        effect.asValueMap(), effectOffset, nullptr, nullptr);
    if (object != nullptr) unit->addChild(object);
}

bool GVSkillUnitStealth::reveal() {
    GVUnit* unit = unitOf(this);
    remaining = duration;
    // A cancel that comes after a normal end finds the flag cleared and leaves speed and targeting
    // alone.
    if (unit == nullptr || !hidden) return false;
    hidden = false;
    unit->setCanBeTargeted(true);
    unit->setStealthed(false);
    unit->setWalkPrefix("");
    unit->setSpeedFactor(unit->getSpeedFactor() / speedFactor);
    resetCooldown();
    return true;
}

void GVSkillUnitStealth::updateCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    elapsed += deltaTime;
    remaining -= deltaTime;
    // Any difference from the health at the start ends the stealth at once, a heal as much as a
    // hit: 80 at the start and 75 or 85 now both do.
    if (unit->getHealth() != startHealth) {
        remaining = 0.0f;
    } else if (remaining > 0.0f) {
        unit->updateWalking();
        return;
    }
    // The unit can be targeted and has its own speed back before GVSkill::finish ends the skill.
    reveal();
    movement_steps::resumePath(unit);
    attachEffect();
    GVSkill::finish();
    playSound(outSound);
    movement_steps::placeDecal(decalOut, level, unit);
}

void GVSkillUnitStealth::cancelActiveCustom() {
    // The base cancel has already handed the turn on.
    reveal();
}
