/*
 * Two skills that take over a unit's movement; each registers itself in init, and its doMovement
 * returns false to decline a move. The teleport is a chain of callbacks: doMovement, vanishTo,
 * reappear, land, arrive. The special walk is a set of phases, idle, starting, walking, arriving
 * and idle again, and updateCustom moves the unit only in the walking phase. Both change the
 * unit's state on entry and have to undo that on arrival and on cancelling alike.
 */
#include "game/skills/unit/GVSkillUnitTeleport.h"

#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Sprite.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using engine::Vec2;
using movement_steps::unitOf;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

std::string stringOr(const ValueMap& map, const char* key, const char* fallback) {
    return has(map, key) ? get(map, key).asString() : std::string(fallback);
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitTeleport)
VELMORA_DEFINE_SKILL_CREATE(GVSKillUnitSpecialWalk)

// --- Teleport ---

bool GVSkillUnitTeleport::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    teleportDuration = floatOr(data, "teleport_duration", 0.0f);
    minDistance = intOr(data, "min_distance", 0);
    facing = boolOr(data, "facing", false);
    doZeroing = boolOr(data, "do_zeroing", true);
    soundTeleport = skill_record::isMap(get(data, "sound_teleport")) ? get(data, "sound_teleport").asValueMap()
                                                                      : ValueMap{};
    if (GVUnit* unit = unitOf(this)) unit->setMovementSkill(this);
    return true;
}

// The requested point is ignored: the unit goes to its home point, which must therefore be set
// before this call.
bool GVSkillUnitTeleport::doMovement(const Vec2& /*point*/) {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || level == 0) return false;
    const Vec2 rally = unit->getHomePoint();
    // With a minimum of 100, a unit 99 away is refused and one exactly 100 away teleports.
    if (unit->getPosition().distance(rally) < static_cast<float>(minDistance)) return false;

    unit->deactivate(doZeroing);
    GVSkill::start();
    // Marks that the unit has been changed; cancelActiveCustom undoes nothing without it.
    away = true;
    unit->removeAllModifiers();
    unit->stopActions();
    unit->setDestination(rally);
    unit->clearRoute();
    if (facing) {
        unit->clearWalkFacing();
        unit->setFlippedX(unit->getPositionX() > rally.x);
    }

    const bool fades = has(data, "fade_out");
    playSound(soundTeleport);
    engine::FiniteTimeAction* out = nullptr;
    if (fades) {
        out = GVFadeOut::create(floatOr(data, "fade_out", 0.0f));
    } else {
        out = dynamic_cast<engine::FiniteTimeAction*>(
            unit->createAnimateAction(stringOr(data, "animation_out", "teleportOut")));
    }
    // The point is captured by value because the callback can run after this method has returned.
    const auto vanish = guardCall([this, rally] { vanishTo(rally); });
    // Without an exit animation the chain goes on at once instead of waiting for an action that
    // never ends.
    if (out == nullptr) {
        vanish();
    } else {
        unit->runAction(GVUtils::createSequenceWithCall(out, vanish));
    }
    return true;
}

void GVSkillUnitTeleport::vanishTo(const Vec2& rally) {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // Hidden before the move, so the jump itself is not seen.
    unit->setVisible(false);
    setUnitPosition(rally);
    const auto comeBack = guardCall([this] { reappear(); });
    if (teleportDuration > 0.0f) {
        unit->runAction(GVUtils::createDelayedCall(comeBack, teleportDuration));
    } else {
        comeBack();
    }
}

void GVSkillUnitTeleport::reappear() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    unit->setVisible(true);
    if (has(data, "fade_out")) {
        const float fadeIn = floatOr(data, "fade_in", 0.0f);
        if (fadeIn > 0.0f) {
            // The arrival sound and animation wait until the unit is fully back.
            unit->runAction(GVUtils::createSequenceWithCall(GVFadeIn::create(fadeIn),
                                                            guardCall([this] { land(); })));
            return;
        }
        // Without a fade-in time nothing else would bring back the opacity taken by the fade-out;
        // the unit and its body keep separate values.
        unit->setOpacity(255);
        unit->setBodyOpacity(255);
    }
    land();
}

void GVSkillUnitTeleport::land() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    playSound(soundTeleport);
    movement_steps::animateThen(unit, stringOr(data, "animation_in", "teleportIn"),
                                guardCall([this] { arrive(); }));
}

void GVSkillUnitTeleport::setUnitPosition(const Vec2& point) {
    if (GVUnit* unit = unitOf(this)) unit->setPosition(point);
}

// Can come at any step of the chain, so visibility and opacity are reset whether or not they were
// changed yet. The position stays: after vanishTo the unit is already at the rally point.
void GVSkillUnitTeleport::cancelActiveCustom() {
    GVUnit* unit = unitOf(this);
    if (!away || unit == nullptr) return;
    away = false;
    unit->setVisible(true);
    unit->setOpacity(255);
    unit->setBodyOpacity(255);
    unit->activate();
}

void GVSkillUnitTeleport::arrive() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // Cleared first, so a cancel from here on finds nothing to undo.
    away = false;
    unit->activate();
    finish();
    unit->setHomePoint(unit->getPosition());
}

// --- Special walk ---

bool GVSKillUnitSpecialWalk::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (GVUnit* unit = unitOf(this)) unit->setMovementSkill(this);
    minDistance = intOr(data, "min_distance", 0);
    phase = PhaseIdle;
    return true;
}

// Keeps `target`, which updateCustom steps towards, equal to the unit's own destination; change
// the heading only through here.
void GVSKillUnitSpecialWalk::headFor(GVUnit* unit, const Vec2& point) {
    target = point;
    unit->setDestination(point);
    unit->clearWalkFacing();
    unit->faceTowards(false, point.x, point.y);
}

bool GVSKillUnitSpecialWalk::doMovement(const Vec2& point) {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || level == 0) return false;
    const int walk = unit->getWalkType();
    if (walk != GVUnit::WalkFree && walk != GVUnit::WalkRouted) return false;
    // The distance is measured to the home point, not to the point passed in.
    if (unit->getPosition().distance(unit->getHomePoint()) < static_cast<float>(minDistance)) {
        return false;
    }
    // A walk already running only changes its heading: the speed and the
    // hidden parts stay as they were changed on entry.
    const bool entering = phase == PhaseIdle;
    if (entering) {
        GVSkill::start();
    } else {
        // Not the base start again: it stops the owner's actions, and the
        // unit would slide on to its new heading without its walk loop.
        unit->setActiveSkill(this);
    }
    // Ending a block puts the unit's normal speed back, which would lose
    // the multiplier of a walk already running.
    const float speed = unit->getWalkSpeed();
    unit->releaseBlock();
    if (!entering) unit->setWalkSpeed(speed);
    headFor(unit, point);
    if (!entering) return true;

    // On entry the speed is read after releaseBlock, so the multiplier applies to the normal
    // value: 40 at 1.5 becomes 60, and restoreUnit divides it back to 40.
    unit->setWalkSpeed(unit->getWalkSpeed() * floatOr(data, "speed_multiplier", 1.0f));
    unit->removeAllModifiers();
    unit->setHealthBarVisible(false);
    if (engine::Sprite* shadow = unit->getShadowSprite()) shadow->setVisible(false);
    // The unit stands still while the start animation plays, since updateCustom waits for the
    // walking phase.
    phase = PhaseStarting;
    unit->stopAllActions();
    movement_steps::animateThen(unit, get(data, "animation_start").asString(),
                                guardCall([this] { startWalkLoop(); }));
    return true;
}

void GVSKillUnitSpecialWalk::startWalkLoop() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    phase = PhaseWalking;
    // Ends the start or end animation, so that it does not play along with the loop.
    unit->stopAllActions();
    if (auto* walk = dynamic_cast<engine::ActionInterval*>(
            unit->createAnimateAction(get(data, "animation_walk").asString()))) {
        unit->runAction(engine::RepeatForever::create(walk));
    }
}

void GVSKillUnitSpecialWalk::updateCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || phase != PhaseWalking) return;
    unit->moveStep(target);
    if (!unit->hasReachedPoint(target)) return;
    if (unit->getWalkType() == GVUnit::WalkRouted) {
        const Vec2 next = unit->popRouteWaypoint();
        // A zero vector is taken as the end of the route; any other waypoint becomes the next
        // heading, and the walk goes on without arriving.
        if (next != Vec2::ZERO) {
            headFor(unit, next);
            return;
        }
    }
    arrive();
}

void GVSKillUnitSpecialWalk::arrive() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    phase = PhaseArriving;
    unit->stopAllActions();
    movement_steps::animateThen(unit, get(data, "animation_end").asString(),
                                guardCall([this] { finish(); }));
}

bool GVSKillUnitSpecialWalk::preventsMoving() {
    GVUnit* unit = unitOf(this);
    if (unit != nullptr) {
        Vec2 next = unit->getHomePoint();
        if (unit->getWalkType() == GVUnit::WalkRouted) {
            // The route is computed afresh to the new home point and its first waypoint becomes
            // the heading; with none, the unit heads straight there.
            unit->computeRoute(next);
            const Vec2 waypoint = unit->popRouteWaypoint();
            if (waypoint != Vec2::ZERO) next = waypoint;
        }
        headFor(unit, next);
        // A new order during the end animation resumes the walk; stopping that animation also
        // drops the finish that was to follow it.
        if (phase == PhaseArriving) startWalkLoop();
    }
    return GVSkill::preventsMoving();
}

void GVSKillUnitSpecialWalk::restoreUnit() {
    // Both finish and a cancel come through here, and the speed must be divided only once: 60
    // becomes 40, while a second pass would give about 26.7.
    if (phase == PhaseIdle) return;
    phase = PhaseIdle;
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    unit->setWalkSpeed(unit->getWalkSpeed() / floatOr(data, "speed_multiplier", 1.0f));
    unit->setHealthBarVisible(true);
    if (engine::Sprite* shadow = unit->getShadowSprite()) shadow->setVisible(true);
    unit->setActive(true);
}

void GVSKillUnitSpecialWalk::finish() {
    // The unit is restored before the base finish, while the phase still tells that there is
    // something to undo.
    restoreUnit();
    if (boolOr(data, "force_end_moving", false)) {
        if (GVUnit* unit = unitOf(this)) {
            movement_steps::resetWalkStyle(unit);
            unit->clearWalkFacing();
        }
    }
    GVSkill::finish();
}

// Restores all of the entry's changes: undone here by the speed alone, a
// cancelled walk would leave the unit's health bar and shadow hidden for good.
void GVSKillUnitSpecialWalk::cancelActiveCustom() { restoreUnit(); }

bool GVSKillUnitSpecialWalk::onWalkArrived() {
    // Outside a special walk the base class decides; during one the record does, with false as its
    // default.
    if (phase == PhaseIdle) return GVSkill::onWalkArrived();
    return boolOr(data, "force_on_destination_reached", false);
}
