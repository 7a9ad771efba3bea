/*
 * Carries a unit to its home point along a timed parabola in place of a walk. doMovement takes the
 * unit out of play and plays the launch animation; its callback, onLaunched, swaps the unit's
 * shadow for a copy on the ground and calls startFlight, which solves the start velocity.
 * updateCustom then places the unit along the curve tick by tick until land, and finish puts it
 * back in play after the landing animation. The launched flag spans the whole jump and tells a
 * cancel whether there is something to undo, while inFlight covers just the airborne part that
 * updateCustom drives.
 */
#include "game/skills/movement/GVSkillUnitLaunch.h"

#include <cmath>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using movement_steps::unitOf;
using skill_record::floatOr;
using skill_record::get;
using skill_record::intOr;

namespace {

// Returns a reference, so the stand-by empty map has to be static: it must outlive the call when
// the value is missing or is no map.
const ValueMap& mapOf(const Value& value) {
    static const ValueMap kEmpty;
    return skill_record::isMap(value) ? value.asValueMap() : kEmpty;
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitLaunch)

GVSkillUnitLaunch::~GVSkillUnitLaunch() {
    if (shadowCopy != nullptr) {
        shadowCopy->removeFromParent();
        shadowCopy->release();
    }
}

const ValueMap& GVSkillUnitLaunch::jetpack() const { return mapOf(get(data, "jetpack")); }

bool GVSkillUnitLaunch::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    const Value& kept = get(data, "modifiers_not_remove");
    keptModifiers = skill_record::isList(kept) ? kept.asValueVector() : engine::ValueVector{};
    minDistance = intOr(data, "min_distance", 0);
    launchSound = mapOf(get(data, "launch_sound"));
    landSound = mapOf(get(data, "land_sound"));
    // The flight's clock divides by T: a record whose bounds allow T = 0
    // (or no T at all) would send the unit nowhere.
    const ValueMap& tuning = jetpack();
    const float tMax = floatOr(tuning, "t_max", 0.0f);
    const float tMin = floatOr(tuning, "t_min", 0.0f);
    // One positive bound is enough to pass. With t_min 0 and t_max 2 a move of no distance still
    // gives T = 0, which startFlight handles by landing at once.
    if (tMin <= 0.0f && tMax <= 0.0f) {
        engine::log("GVSkillUnitLaunch: \"jetpack\" \"t_min\"/\"t_max\" give flights of no length; "
                    "the skill is refused");
        return false;
    }
    inFlight = false;
    launched = false;
    if (GVUnit* unit = unitOf(this)) unit->setMovementSkill(this);
    preventMoving = true;
    // Only a free walk starts a launch, never the tick.
    setManualType();
    return true;
}

// T is distance / t_interval, held between t_min and t_max. A distance of 300 with an interval of
// 200 gives 1.5, and a t_min of 2 raises that to 2. An interval of 0 gives 0 before the bounds, so
// T becomes t_min. The lower bound is applied last and wins if the two cross.
float GVSkillUnitLaunch::flightLengthFor(float distance) const {
    const ValueMap& tuning = jetpack();
    const float interval = floatOr(tuning, "t_interval", 0.0f);
    float length = interval != 0.0f ? distance / interval : 0.0f;
    const float tMax = floatOr(tuning, "t_max", 0.0f);
    const float tMin = floatOr(tuning, "t_min", 0.0f);
    if (length > tMax) length = tMax;
    if (length < tMin) length = tMin;
    return length;
}

// The flight goes to the unit's home point, which must be set before the call; the point passed in
// just turns the unit. A false result means that nothing was started and the unit was left as it
// was.
bool GVSkillUnitLaunch::doMovement(const Vec2& point) {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || level == 0) return false;
    if (unit->getPosition().distance(unit->getHomePoint()) < static_cast<float>(minDistance)) {
        return false;
    }
    GVSkill::start();
    // Set before the launch animation, so a cancel that comes before the flight begins still puts
    // the unit back in play.
    launched = true;
    unit->setActive(false);
    unit->releaseBlock();
    unit->removeModifiers(keptModifiers, nullptr);
    unit->hideModifierEffects();
    target = unit->getHomePoint();
    unit->setDestination(target);
    unit->clearRoute();
    unit->faceTowards(false, point.x, point.y);
    playSound(launchSound);
    const Vec2 to = target;
    movement_steps::animateThen(unit, get(data, "animation_launch").asString(),
                                guardCall([this, to] { onLaunched(to); }));
    return true;
}

void GVSkillUnitLaunch::onLaunched(const Vec2& point) {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    const Value& decal = get(data, "decal");
    if (skill_record::isMap(decal)) melee_effects::place(melee_effects::resolve(decal, level), unit->getPosition());
    if (engine::Sprite* shadow = unit->getShadowSprite()) {
        shadow->setVisible(false);
        // A copy left from an earlier jump is released before the pointer is overwritten, or its
        // retain would leak.
        if (shadowCopy != nullptr) {
            shadowCopy->removeFromParent();
            shadowCopy->release();
        }
        shadowCopy = engine::Sprite::createWithSpriteFrame(shadow->getSpriteFrame());
        if (shadowCopy != nullptr) {
            // This retain keeps the copy valid for the later ticks even without a "decals" layer
            // to hold it. touchDown, the next launch or the destructor gives it back.
            shadowCopy->retain();
            shadowCopy->setPosition(unit->getPosition());
            shadowCopy->setAnchorPoint(unit->getAnchorPoint());
            if (engine::Node* decals = GVUtils::getLayerByName("decals"))
                decals->addChild(shadowCopy);
        }
    }
    // Played once: a loop would go on under the landing and after it.
    if (engine::Action* travel =
            unit->createAnimateAction(get(data, "animation_travel").asString())) {
        unit->runAction(travel);
    }
    startFlight(point);
}

void GVSkillUnitLaunch::startFlight(const Vec2& point) {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    startHeight = unit->getHeight();
    flightLength = flightLengthFor(point.distance(unit->getPosition()));
    const ValueMap& tuning = jetpack();
    gravity = floatOr(tuning, "g", 0.0f);
    step = floatOr(tuning, "step", 0.0f);
    acceleration = floatOr(tuning, "aceleration", 0.0f);
    landEarly = floatOr(data, "t0_condition", 0.0f);
    startPosition = unit->getPosition();
    displacement = point - startPosition;
    // The clock starts at 1, so the first tick already draws the unit one time unit along the
    // curve.
    flightTime = 1.0f;
    if (!(flightLength > 0.0f)) {
        // A jump of no length (a move of no distance with no lower bound).
        land();
        return;
    }
    const float t = flightLength;
    // Solved so that pointAt(T) is exactly the target. For T = 10, g = -2 and a target 100 to the
    // right at the same y, vx is 10 and vy is (0 + 100) / 10 = 10. At t = 5 the unit is 25 above
    // its start, and at t = 10 it is back at 0.
    velocity = Vec2((point.x - startPosition.x) / t,
                    (point.y - startPosition.y - 0.5f * gravity * t * t) / t);
    const ValueMap& particle = mapOf(get(tuning, "particle"));
    particleCooldown = floatOr(particle, "cooldown", 0.0f);
    particleDelay = floatOr(particle, "delay", 0.0f);
    inFlight = true;
}

Vec2 GVSkillUnitLaunch::pointAt(float t) const {
    return Vec2(startPosition.x + velocity.x * t,
                startPosition.y + velocity.y * t + 0.5f * gravity * t * t);
}

void GVSkillUnitLaunch::updateCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || !inFlight) return;
    const Vec2 p = pointAt(flightTime);
    lastDelta = p - unit->getPosition();
    const float previousY = unit->getPositionY();
    unit->setPosition(p);
    // The ground point moves on the straight line from start to target at the same fraction of T.
    // The gap between curve and line becomes the unit's height, so a target higher up the map does
    // not count as altitude.
    const Vec2 ground = startPosition + displacement * (flightTime / flightLength);
    if (shadowCopy != nullptr) shadowCopy->setPosition(ground);
    unit->setHeight(startHeight + (p.y - ground.y));
    // "t0_condition" ends the flight early: with T = 10 and a value of 1 it lands once the clock
    // reaches 9, and touchDown covers the rest.
    if (flightTime + landEarly >= flightLength) {
        land();
        return;
    }
    if (flightTime < flightLength) {
        // The step grows with the time already flown. From t = 4 with step 30, a tick of 0.1 and
        // acceleration 0.5, the clock gains 3 + 2 and reads 9.
        flightTime += step * deltaTime + flightTime * acceleration;
        if (!(p.y < previousY)) emitParticle();
    }
}

void GVSkillUnitLaunch::emitParticle() {
    GVUnit* unit = unitOf(this);
    particleDelay -= deltaTime;
    if (unit == nullptr || particleDelay > 0.0f) return;
    const ValueMap& particle = mapOf(get(jetpack(), "particle"));
    // Points back along the last step, so the puff appears behind the unit. A unit that did not
    // move gives a zero vector, which is not normalized because its length is 0.
    Vec2 dir = -lastDelta;
    if (dir.length() > 0.0f) dir.normalize();
    Vec2 at = unit->getPosition() + dir * static_cast<float>(intOr(particle, "offset", 0));
    // A positive x here means that the unit is travelling left, hence the "left" offset.
    at.x += dir.x > 0.0f ? floatOr(particle, "x_particle_left", 0.0f)
                         : floatOr(particle, "x_particle_right", 0.0f);
    ValueMap definition = melee_effects::resolve(get(particle, "object"), 1);
    particleDelay = particleCooldown;
    if (definition.empty()) return;
    definition.erase("layer");
    if (GVGameObject* puff = melee_effects::place(definition, at)) {
        puff->setHeight(unit->getHeight());
        puff->setLocalZOrder(-1);
        melee_effects::applyColorGrading(puff);
    }
}

void GVSkillUnitLaunch::touchDown() {
    GVUnit* unit = unitOf(this);
    inFlight = false;
    if (unit == nullptr) return;
    unit->setPosition(target);
    unit->setHeight(startHeight);
    if (shadowCopy != nullptr) {
        shadowCopy->removeFromParent();
        shadowCopy->release();
        shadowCopy = nullptr;
        unit->showShadow();
    }
}

void GVSkillUnitLaunch::land() {
    GVUnit* unit = unitOf(this);
    // The unit is set down before the landing animation plays, so that plays on the target; the
    // unit stays out of play until finish.
    touchDown();
    if (unit == nullptr) return;
    playSound(landSound);
    movement_steps::animateThen(unit, get(data, "animation_land").asString(),
                                guardCall([this] { finish(); }));
}

void GVSkillUnitLaunch::finish() {
    if (GVUnit* unit = unitOf(this)) {
        unit->showModifierEffects();
        unit->setActive(true);
    }
    // Cleared before the base finish, so a cancel from here on finds nothing to undo.
    launched = false;
    GVSkill::finish();
}

void GVSkillUnitLaunch::cancelActiveCustom() {
    // A cancelled jump still comes down: on its target, at its height, and
    // back in play.
    if (!launched) return;
    launched = false;
    touchDown();
    if (GVUnit* unit = unitOf(this)) {
        unit->showModifierEffects();
        unit->setActive(true);
    }
}
