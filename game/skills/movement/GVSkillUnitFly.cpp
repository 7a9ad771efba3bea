/*
 * Takes a unit through take-off, flight and landing, with `inTransition` marking the two animated
 * ends. `start` and `land` each take the unit out of play and leave the rest to an animation
 * callback, which changes the flight state and then calls `backInPlay`. In between, `updateCustom`
 * counts down `remaining`, steers the speed and walks the unit. A stun does not end the skill:
 * `cancelActiveCustom` notes in `pending` which transition was cut short, and `updateCustom`
 * completes it later.
 */
#include "game/skills/movement/GVSkillUnitFly.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using movement_steps::unitOf;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Runs `action` on the shadow after `delay` seconds (at once for 0).
void runOnShadow(engine::Sprite* shadow, float delay, engine::FiniteTimeAction* action) {
    if (delay > 0.0f) {
        shadow->runAction(engine::Sequence::create({engine::DelayTime::create(delay), action}));
    } else {
        shadow->runAction(action);
    }
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitFly)

bool GVSkillUnitFly::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    duration = floatOr(data, "duration", 0.0f);
    remaining = duration;
    speedFactor = floatOr(data, "speed_factor", 1.0f);
    castBlocked = boolOr(data, "cast_blocked", false);
    safeNodesToExit = intOr(data, "safe_nodes_to_exit", 30);
    easeFlightSpeed = boolOr(data, "ease_flight_speed", false);
    // Refused because `updateCustom` divides by the duration to work out the easing.
    if (easeFlightSpeed && duration == 0.0f) {
        engine::log("GVSkillUnitFly: \"ease_flight_speed\" with \"duration\" 0; the skill is refused");
        return false;
    }
    const Value& shadow = get(data, "shadow");
    hasShadow = skill_record::isMap(shadow);
    if (hasShadow) {
        shadowFade = floatOr(shadow.asValueMap(), "fade", 0.0f);
        shadowFadeDelay = floatOr(shadow.asValueMap(), "fade_delay", 0.0f);
    }
    easeMultiplier = 1.0f;
    return true;
}

bool GVSkillUnitFly::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return false;
    // With the default of 30, a unit with 30 nodes left may still start and one with 29 may not.
    if (!castBlocked && unit->isFighting()) return false;
    // Signed: a unit past its lane's end has no room, however far past.
    return static_cast<int64_t>(unit->getNodesLeft()) >= safeNodesToExit;
}

std::string GVSkillUnitFly::facingAnimation(const char* plain) const {
    const std::string name = plain;
    if (!boolOr(data, "has_facing_starts", true)) return name;
    if (walkCode == GVUnit::SectorUp) return name + "Up";
    if (walkCode == GVUnit::SectorDown) return name + "Down";
    return name;
}

void GVSkillUnitFly::start() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // Read once and kept, so that `facingAnimation` gives the landing the same direction as the
    // take-off, even if the path has turned since.
    walkCode = unit->getWalkAnimationDirection();
    GVSkill::start();
    unit->hideModifierEffects();
    unit->setHealthBarVisible(false);
    unit->setActive(false);
    inTransition = true;
    pending = Pending::None;
    movement_steps::animateThen(unit, facingAnimation("flyInit"),
                                guardCall([this] { onTakeOffFinished(); }));
    engine::Sprite* shadow = unit->getShadowSprite();
    if (hasShadow && shadow != nullptr) {
        shadow->setVisible(true);
        if (shadowFade > 0.0f) {
            // Made transparent at once, so the shadow does not show at full strength while the
            // fade-in waits out its delay.
            shadow->setOpacity(0);
            runOnShadow(shadow, shadowFadeDelay, engine::FadeIn::create(shadowFade));
        }
    }
}

void GVSkillUnitFly::backInPlay() {
    GVUnit* unit = unitOf(this);
    // The body points changed with the flight: the status effects follow.
    unit->refreshModifierEffects();
    unit->showModifierEffects();
    unit->setHealthBarVisible(true);
    unit->setActive(true);
    inTransition = false;
    pending = Pending::None;
    movement_steps::resumePath(unit);
}

void GVSkillUnitFly::onTakeOffFinished() {
    if (unitOf(this) == nullptr) return;
    beginFlight();
    backInPlay();
}

void GVSkillUnitFly::beginFlight() {
    GVUnit* unit = unitOf(this);
    unit->releaseBlock();
    unit->setWalkPrefix("fly");
    unit->setDeathPrefix("fly");
    // Noted before any scaling, as the value to fall back on when the multiplier is 0 and cannot
    // be divided out. With easing the factor is left alone here and `updateCustom` scales it.
    unscaledFactor = unit->getSpeedFactor();
    if (!easeFlightSpeed) unit->setSpeedFactor(unscaledFactor * speedFactor);
    unit->setFlying(true);
    unit->setCanBeBlocked(false);
    // The copy serves both ways: `endFlight` restores it, and a record without "foot_position"
    // keeps the unit's own foot point in the air.
    savedPoints = unit->getBodyPoints();
    GVUnit::BodyPoints flying = savedPoints;
    flying.hit = melee_effects::pointOf(get(data, "hit_position"));
    flying.head = melee_effects::pointOf(get(data, "head_position"));
    flying.modifier = melee_effects::pointOf(get(data, "modifier_position"));
    const Value& bar = get(data, "life_bar");
    const float barY = skill_record::isMap(bar) ? floatOr(bar.asValueMap(), "y", 0.0f) : 0.0f;
    flying.healthBar = GVUtils::offsetFromAnchor(unit, 0.0f, barY);
    if (has(data, "foot_position")) flying.foot = melee_effects::pointOf(get(data, "foot_position"));
    unit->setBodyPoints(flying);
}

void GVSkillUnitFly::updateCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // Neither the countdown nor the walking runs during a transition. With nothing pending, the
    // animation's callback is what ends it.
    if (inTransition) {
        // A stun stopped the take-off or the landing: finish it now.
        if (unit->isStunned()) return;
        if (pending == Pending::TakeOff) {
            onTakeOffFinished();
        } else if (pending == Pending::Landing) {
            onLandingFinished();
        }
        return;
    }
    const std::string& prefix = unit->getAnimationPrefix();
    // In flight the prefix is "fly", so the name is "flyWalk", or "flyWalkUp" when heading up and
    // the unit has that animation.
    const std::string base = prefix.empty() ? "walk" : prefix + "Walk";
    const int code = unit->getWalkAnimationDirection();
    std::string idle;
    if (code == GVUnit::SectorDown || code == GVUnit::SectorUp) {
        const std::string facing = base + (code == GVUnit::SectorUp ? "Up" : "Down");
        idle = unit->hasAnimationNamed(facing) ? facing : base;
    } else if (code == GVUnit::SectorNone || code == GVUnit::SectorLeft ||
               code == GVUnit::SectorRight) {
        idle = base;
    }
    unit->setIdleAnimation(idle);
    remaining -= deltaTime;
    if (easeFlightSpeed) {
        // Once the multiplier has reached 0 the factor cannot be divided
        // back: the last factor it could be divided back to stands in.
        const float base = easeMultiplier == 0.0f ? unscaledFactor
                                                  : unit->getSpeedFactor() / easeMultiplier;
        unscaledFactor = base;
        // The multiplier stays near `speedFactor` for most of the flight and drops to 0 at the
        // end. With duration 4, 2 seconds remaining and a factor of 2, t is 0.5, e is 2^-5 =
        // 0.03125 and the multiplier is 1.9375. Dividing out the previous multiplier first keeps
        // speed changes made by others during the flight.
        const float t = std::min(1.0f, (duration - remaining) / duration);
        const float e = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        easeMultiplier = speedFactor * (1.0f - e);
        unit->setSpeedFactor(base * easeMultiplier);
    }
    // The countdown does not stop for a stun, but the landing waits until it is over.
    if (remaining <= 0.0f && !unit->isStunned()) {
        land();
        return;
    }
    unit->updateWalking();
}

void GVSkillUnitFly::land() {
    GVUnit* unit = unitOf(this);
    unit->stopActions();
    unit->hideModifierEffects();
    unit->setHealthBarVisible(false);
    unit->setActive(false);
    inTransition = true;
    engine::Sprite* shadow = unit->getShadowSprite();
    if (hasShadow && shadow != nullptr) {
        // The shadow is hidden only after it has faded out; hiding it first would make the fade
        // invisible.
        if (shadowFade > 0.0f) {
            runOnShadow(shadow, shadowFadeDelay,
                        engine::Sequence::create(
                            {engine::FadeOut::create(shadowFade), engine::Hide::create()}));
        } else {
            shadow->setVisible(false);
        }
    }
    movement_steps::animateThen(unit, facingAnimation("flyEnd"),
                                guardCall([this] { onLandingFinished(); }));
}

void GVSkillUnitFly::onLandingFinished() {
    if (unitOf(this) == nullptr) return;
    // The flight is undone before the unit returns to play, so that `backInPlay` refreshes the
    // status effects on the restored body points and the path resumes with the ground walk.
    endFlight();
    backInPlay();
    GVSkill::finish();
}

void GVSkillUnitFly::endFlight() {
    GVUnit* unit = unitOf(this);
    unit->setWalkPrefix("");
    // A unit that died in the air keeps its flying death.
    if (!unit->isDead()) unit->setDeathPrefix("");
    unit->setIdleAnimation("idle");
    remaining = duration;
    // Divides out whichever multiplier is in force: a factor of 1.0 flown at 1.5 and halved by a
    // slow is 0.75, and returns to 0.5 with the slow intact.
    const float multiplier = easeFlightSpeed ? easeMultiplier : speedFactor;
    if (multiplier == 0.0f) {
        unit->setSpeedFactor(unscaledFactor);
    } else {
        unit->setSpeedFactor(unit->getSpeedFactor() / multiplier);
    }
    easeMultiplier = 1.0f;
    unit->setFlying(false);
    unit->setCanBeBlocked(true);
    unit->setBodyPoints(savedPoints);
}

void GVSkillUnitFly::cancelActiveCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    if (unit->isStunned() && !unit->isDead()) {
        // A stun does not end a flight: the skill keeps running and lands,
        // or completes the transition the stun cut short, once it is over.
        unit->setActiveSkill(this);
        // `beginFlight` sets the flying flag only once the take-off is done, so a unit not yet
        // flying was taking off. A transition already noted is left as it is.
        if (inTransition && pending == Pending::None) {
            pending = unit->isFlying() ? Pending::Landing : Pending::TakeOff;
        }
        return;
    }
    // A cancel in mid-flight needs only the first step, since the unit is already in play; one
    // during the landing needs both, and one during the take-off only the second.
    if (unit->isFlying()) endFlight();
    if (inTransition) backInPlay();
}
