/*
 * Sends a unit off its walk to a target, by walking or along a parabola, and applies modifiers and
 * effects on the way and on arrival. canStart looks for a target around points of the unit's path;
 * start plays the opening animation, whose callback updateChase fixes the destination and sets
 * moving. updateCustom then advances the unit until onArrival, which either leads to finish or
 * sets waiting until the target is gone. What the chase borrows from the unit (height, walk
 * animations, speed, shadow) goes back through restoreWalk and removeShadow, on arrival as on a
 * cancel. The dash variant wraps the same steps, adding a trail, a home point at the destination
 * and modifiers on arrival.
 */
#include "game/skills/movement/GVSkillUnitMoveToUnit.h"

#include <algorithm>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using movement_steps::unitOf;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// Both bounds come from the record as whole numbers and read as 0 when absent, so a missing
// minimum makes the ring a full disc.
bool insideRing(const Vec2& centre, const Vec2& point, const ValueMap& data, const char* rangeKey,
                const char* minimumKey) {
    return GVUtils::isInsideRange(centre, point, static_cast<float>(intOr(data, minimumKey, 0)),
                                  static_cast<float>(intOr(data, rangeKey, 0)), Vec2::ZERO);
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitMoveToUnit)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitMoveToUnitDash)

GVSkillUnitMoveToUnit::~GVSkillUnitMoveToUnit() {
    if (shadowSprite != nullptr) {
        shadowSprite->removeFromParent();
        shadowSprite->release();
    }
}

bool GVSkillUnitMoveToUnit::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // restoreWalk returns the unit to this height. A parabola replaces it with the height at its
    // own start.
    if (ownerObject != nullptr) initialHeight = ownerObject->getHeight();
    areaArmyMode = intOr(data, "modifiers_on_area_target_army", 1);
    areaMaxUnits = intOr(data, "modifiers_on_area_max_units", 1);
    return true;
}

// More than a test: success leaves target and rangeCenter set for the start that follows, and a
// search that finds nobody restarts the cooldown.
bool GVSkillUnitMoveToUnit::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return false;
    if (!boolOr(data, "target_can_blocking", false) && unit->isInMelee(false)) return false;
    return findTargetAroundPathNodes();
}

bool GVSkillUnitMoveToUnit::findTargetAroundPathNodes() {
    GVUnit* unit = unitOf(this);
    GVLayerEntities* layer = GVLayerEntities::current();
    const Value& offsets = get(data, "range_center_offset_nodes");
    if (unit != nullptr && layer != nullptr && skill_record::isList(offsets)) {
        gvDataPath place = unit->getPathPosition(false, 0);
        // Offsets count along the walk: an offset of 5 becomes -5 for a unit whose walk direction
        // is not 0.
        const int sign = unit->getWalkDirection() != 0 ? -1 : 1;
        // One place runs through the whole loop, so an offset is applied to what the entry before
        // it left there, and the order of the list matters. The first point with a target wins.
        for (const Value& entry : offsets.asValueVector()) {
            if (!place.isValid()) break;
            layer->findUsablePathNode(place, sign * entry.asInt());
            if (findTargetNearPoint(place)) return true;
        }
    }
    // Nobody was found, or there was nothing to search with, so the full wait is put back before
    // the next search.
    cooldownRemaining = cooldownWait;
    return false;
}

bool GVSkillUnitMoveToUnit::findTargetNearPoint(const gvDataPath& place) {
    GVUnit* unit = unitOf(this);
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (unit == nullptr || scene == nullptr || layer == nullptr) return false;
    // Set before the searches below, because isValidTarget measures "range" from this point and
    // not from the unit.
    rangeCenter = scene->getPathNodePosition(place.path, place.subpath, place.node);
    const int army = GVLayerEntities::getTargetArmy(unit->getArmyType(), targetArmy);
    if (hasCrowdTarget) {
        GVTarget* found = layer->findTarget(army, crowdMinTargets, targetFilter, crowdRangeFilter,
                                            crowdFindRandom);
        setTarget(found);
        return found != nullptr;
    }
    engine::Vector<GVTarget*> found = layer->getUnitsInRange(
        army, maxTargets, static_cast<int>(searchType), targetFilter, false, false);
    // At least one target is demanded even if the record asks for 0; otherwise an empty result
    // would pass and at(0) would read outside the list.
    if (static_cast<int>(found.size()) < std::max(1, minTargets)) {
        setTarget(nullptr);
        return false;
    }
    setTarget(found.at(0));
    return true;
}

bool GVSkillUnitMoveToUnit::isValidTarget(GVUnit* other) {
    if (!GVSkill::isValidTarget(other)) return false;
    return GVUtils::isInsideRange(rangeCenter, other->getPosition(), 0.0f,
                                  static_cast<float>(intOr(data, "range", 0)), Vec2::ZERO);
}

// Adds the custom "items" to a modifier description as "stats_data", for a single map or for the
// maps in a list. It works on copies, so the skill's record stays as loaded. Without items, the
// descriptions come back unchanged.
Value GVSkillUnitMoveToUnit::withItems(const Value& descriptions) {
    const ValueMap custom = getCustomData();
    const Value& items = get(custom, "items");
    if (custom.empty() || !skill_record::isMap(items)) return descriptions;
    if (skill_record::isMap(descriptions)) {
        ValueMap copy = descriptions.asValueMap();
        copy["stats_data"] = items;
        return Value(copy);
    }
    if (!skill_record::isList(descriptions)) return descriptions;
    ValueVector list = descriptions.asValueVector();
    for (Value& entry : list) {
        if (!skill_record::isMap(entry)) continue;
        ValueMap copy = entry.asValueMap();
        copy["stats_data"] = items;
        entry = Value(copy);
    }
    return Value(list);
}

bool GVSkillUnitMoveToUnit::canReceiveModifiers(GVGameObject* object, const Value& descriptions) {
    GVGameObject* self = getOwner();
    auto* other = dynamic_cast<GVUnit*>(object);
    if (other == nullptr || self == nullptr) return false;
    // The owner is exempt from this test, because start takes it out of walking and blocking just
    // before giving it "modifiers_to_caller".
    if (object != self && !other->isWalkingAndBlocking()) return false;
    if (other->isDead() || other->isFlying() || !other->hasAllowedKeys(descriptions)) return false;
    if (has(data, "modifier_range") &&
        !insideRing(self->getPosition(), other->getPosition(), data, "modifier_range",
                    "modifier_min_range")) {
        return false;
    }
    return true;
}

bool GVSkillUnitMoveToUnit::applyModifiersTo(GVGameObject* object, const Value& descriptions) {
    if (!canReceiveModifiers(object, descriptions)) return false;
    GVModifierFactory::getInstance()->applyModifiers(object, withItems(descriptions), 1, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    return true;
}

bool GVSkillUnitMoveToUnit::isInArea(GVUnit* other) const {
    GVGameObject* self = getOwner();
    if (self == nullptr) return false;
    // Without a range key the area has no limit, and a unit passes wherever it stands.
    return !has(data, "modifiers_on_area_range") ||
           insideRing(self->getPosition(), other->getPosition(), data, "modifiers_on_area_range",
                      "modifiers_on_area_min_range");
}

bool GVSkillUnitMoveToUnit::applyAreaModifiers(GVUnit* other) {
    return isInArea(other) && applyModifiersTo(other, get(data, "modifiers_on_area"));
}

void GVSkillUnitMoveToUnit::start() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    GVSkill::start();
    // The chase begins from this callback. Until then moving is false and updateCustom leaves the
    // unit where it is.
    movement_steps::animateThen(unit, get(data, "animation_loop_in").asString(),
                                guardCall([this] { updateChase(); }));
    if (target != nullptr) {
        const Vec2 at = target->getPosition();
        unit->faceTowards(false, at.x, at.y);
    }
    unit->setWalkingAndBlocking(false);
    unit->setRejoinPath(true);
    // Has to come before "modifiers_to_caller" is applied, or it would strip those too.
    unit->removeAllModifiers();
    if (has(data, "modifiers_to_caller")) applyModifiersTo(unit, get(data, "modifiers_to_caller"));
    if (has(data, "modifiers_on_init") && target != nullptr) {
        applyModifiersTo(target->getObject(), get(data, "modifiers_on_init"));
    }
    if (has(data, "modifiers_on_area")) {
        if (GVLayerEntities* layer = GVLayerEntities::current()) {
            layer->countUnits(GVLayerEntities::getTargetArmy(unit->getArmyType(), areaArmyMode),
                              areaMaxUnits, [this](GVUnit* other) { return applyAreaModifiers(other); },
                              [](int) {}, false);
        }
    }
}

// Needs a target; both callers test for one first. The first aim uses the target's own position,
// and later updates use the position that its unit reports as its target point.
Vec2 GVSkillUnitMoveToUnit::aimDestination(bool fromTargetObject) {
    GVUnit* unit = unitOf(this);
    Vec2 aim = hasCrowdTarget ? target->getFirstPosition() : target->getPosition();
    GVUnit* aimed = target->getObject();
    if (fromTargetObject && !hasCrowdTarget && aimed != nullptr) aim = aimed->getTargetPosition();
    if (has(data, "height_position") && aimed != nullptr) {
        // Lifts the aim by the head offset less "height_position": a head at 50 and a value of 20
        // aim 30 higher.
        aim.y += aimed->getHeadOffset().y - floatOr(data, "height_position", 0.0f);
    }
    const Vec2 from = unit->getPosition();
    const Vec2 line = aim - from;
    const float length = line.length();
    // A unit already on the aim stays there; the line below divides by this length.
    if (length == 0.0f) return from;
    // Stops short of the aim by the offset: at a distance of 100 with an offset of 20, the
    // destination lies 80 along the line.
    return from + line * ((length - static_cast<float>(intOr(data, "offset_from_destination", 0))) / length);
}

void GVSkillUnitMoveToUnit::updateChase() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // Set ahead of the exit for a missing target, so that the cancel made there also restores the
    // walk state.
    moving = true;
    if (has(data, "animation_loop")) {
        // Drops a copy still held from before, since the pointer is about to be overwritten.
        removeShadow();
        if (engine::Sprite* own = unit->getShadowSprite()) {
            own->setVisible(false);
            shadowSprite = engine::Sprite::createWithSpriteFrame(own->getSpriteFrame());
        } else {
            // A unit without a shadow sprite of its own can have one named in the record for the
            // chase.
            const Value& shadow = get(data, "shadow");
            if (skill_record::isMap(shadow)) {
                shadowSprite = engine::Sprite::createWithSpriteFrameName(
                    get(shadow.asValueMap(), "sprite").asString());
            }
        }
        if (shadowSprite != nullptr) {
            shadowSprite->retain();
            shadowSprite->setPosition(unit->getPosition());
            shadowSprite->setAnchorPoint(unit->getAnchorPoint());
            if (engine::Node* decals = GVUtils::getLayerByName("decals"))
                decals->addChild(shadowSprite);
        }
        auto* loop = dynamic_cast<engine::ActionInterval*>(
            unit->createAnimateAction(get(data, "animation_loop").asString()));
        if (loop != nullptr) unit->runAction(engine::RepeatForever::create(loop));
    }
    if (target == nullptr) {
        cancelActiveCustom();
        engine::log("ERROR: chaser has null target");
        return;
    }
    destination = aimDestination(false);
    // The parabola writes positions directly in updateCustom, so the walk animations and the
    // walking speed below are left alone.
    if (has(data, "parabole")) {
        setupParabola(destination);
        return;
    }
    if (has(data, "animation_walk_prefix")) {
        savedWalkPrefix = unit->getAnimationPrefix();
        unit->setWalkPrefix(get(data, "animation_walk_prefix").asString());
        walkChanged = true;
    }
    if (has(data, "speed_on_move")) {
        // The old speed is kept together with a flag, so restoreWalk writes back just what was
        // changed here. An unreadable "speed_on_move" falls back to the same speed.
        savedSpeed = unit->getWalkSpeed();
        unit->setWalkSpeed(floatOr(data, "speed_on_move", savedSpeed));
        speedChanged = true;
    }
    movement_steps::resumePath(unit);
    unit->faceTowards(true, destination.x, destination.y);
}

void GVSkillUnitMoveToUnit::setupParabola(const Vec2& point) {
    GVUnit* unit = unitOf(this);
    const ValueMap parabola =
        skill_record::isMap(get(data, "parabole")) ? get(data, "parabole").asValueMap() : ValueMap{};
    const auto read = [&parabola](const char* key) {
        return static_cast<float>(intOr(parabola, key, 0));
    };
    // The curve is anchored to the origin at time 0, so a "t0" above 0 makes the first tick place
    // the unit part of the way along.
    t = read("t0");
    t1 = read("t1");
    gravity = read("g");
    step = read("step");
    acceleration = read("acceleration");
    t0Condition = read("t0_condition");
    initialHeight = unit->getHeight();
    origin = unit->getPosition();
    groundDelta = point - origin;
    // A length of 0 cannot be divided by. The velocities are zeroed here, and the next
    // updateCustom goes straight to onArrival.
    if (t1 == 0.0f) {
        engine::log("GVSkillUnitMoveToUnit: \"parabole\" \"t1\" is 0; the unit lands at once");
        vx = vy = 0.0f;
        return;
    }
    vx = (point.x - origin.x) / t1;
    // Solved so that the curve meets the point at t1. For t1 = 20, g = -1 and a point 200 to the
    // right and 40 up, vx is 10 and vy is (40 + 200) / 20 = 12; at t = 20 the rise is 240 - 200 =
    // 40.
    vy = (point.y - origin.y - 0.5f * gravity * t1 * t1) / t1;
}

void GVSkillUnitMoveToUnit::updateCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // Waiting comes first: the unit has arrived, and just the loss of the target ends the skill
    // from here.
    if (waiting) {
        if (target == nullptr || !target->isTargetAlive()) finish();
        return;
    }
    if (!moving) return;
    // What is tested is whether the target is gone, dead or in melee; its position is not
    // compared.
    if (boolOr(data, "cancel_if_target_move", false)) {
        GVUnit* aimed = target ? target->getObject() : nullptr;
        if (target == nullptr || !target->isTargetAlive() ||
            (aimed != nullptr && aimed->isInMelee(false))) {
            cancelActiveCustom();
            return;
        }
    }
    // A walking unit turns to the new aim from this tick on. A parabola keeps the velocity solved
    // at its start, and there the new aim takes effect in onArrival, which places the unit on the
    // destination.
    if (boolOr(data, "update_target", false) && target != nullptr) destination = aimDestination(true);
    if (has(data, "parabole")) {
        if (t1 == 0.0f) {
            onArrival();
            return;
        }
        const Vec2 point(origin.x + vx * t, origin.y + vy * t + 0.5f * gravity * t * t);
        unit->setPosition(point);
        // The height is the gap between the curve and the straight ground line the shadow follows,
        // so it changes only while there is a shadow copy.
        if (shadowSprite != nullptr) {
            const Vec2 ground = origin + groundDelta * (t / t1);
            shadowSprite->setPosition(ground);
            unit->setHeight(initialHeight + point.y - ground.y);
        }
        // "t0_condition" brings the arrival forward: with t1 = 20 and a value of 2 the unit
        // arrives once t reaches 18.
        if (t + t0Condition >= t1) {
            onArrival();
        } else if (t < t1) {
            t += step * deltaTime + t * acceleration;
        }
        return;
    }
    unit->moveStep(destination);
    if (unit->hasReachedPoint(destination)) {
        unit->setDestination(Vec2::ZERO);
        onArrival();
    }
}

// The callers have already checked that the unit exists. Clearing the flags keeps a second call
// from writing old values over newer ones.
void GVSkillUnitMoveToUnit::restoreWalk() {
    GVUnit* unit = unitOf(this);
    unit->setHeight(initialHeight);
    if (walkChanged) unit->setWalkPrefix(savedWalkPrefix);
    if (speedChanged) unit->setWalkSpeed(savedSpeed);
    walkChanged = speedChanged = false;
}

void GVSkillUnitMoveToUnit::removeShadow() {
    // Makes repeated calls harmless, and leaves the unit's own shadow as it is when no copy was
    // made.
    if (shadowSprite == nullptr) return;
    shadowSprite->removeFromParent();
    shadowSprite->release();
    shadowSprite = nullptr;
    if (GVUnit* unit = unitOf(this)) unit->showShadow();
}

void GVSkillUnitMoveToUnit::onArrival() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // Closes the gap left by an early end of the curve or by a walk that stopped near the point.
    unit->setPosition(destination);
    restoreWalk();
    removeShadow();
    moving = false;
    // Holds the closing animation, if there is one, followed by a callback that starts the wait or
    // ends the skill.
    std::vector<engine::FiniteTimeAction*> steps;
    if (has(data, "animation_loop_out")) {
        unit->stopActions();
        if (auto* out = dynamic_cast<engine::FiniteTimeAction*>(
                unit->createAnimateAction(get(data, "animation_loop_out").asString()))) {
            steps.push_back(out);
        }
    }
    if (boolOr(data, "wait_to_finish", false)) {
        if (boolOr(data, "active_on_wait", false)) {
            unit->setWalkingAndBlocking(true);
            setContinueBlocking(true);
        }
        waiting = true;
        // Stops the looping chase animation. The closing animation in steps is not affected, since
        // it has not been run yet.
        unit->stopActions();
        steps.push_back(engine::CallFunc::create(guardCall([this] { startWaitLoop(); })));
    } else {
        steps.push_back(engine::CallFunc::create(guardCall([this] { finish(); })));
    }
    const Value& fx = get(data, "fx");
    if (skill_record::isList(fx)) melee_effects::spawnFromValue(fx, level, false, unit->getPosition());
    if (has(data, "modifiers")) {
        const Value& modifiers = get(data, "modifiers");
        // The modifiers go either to the target alone, if it still lives, or to units of the
        // target army, with "max_modifier_targets" passed as the limit.
        if (boolOr(data, "modifiers_to_target", false)) {
            if (target != nullptr && target->isTargetAlive()) applyModifiersTo(target->getObject(), modifiers);
        } else if (GVLayerEntities* layer = GVLayerEntities::current()) {
            layer->countUnits(GVLayerEntities::getTargetArmy(unit->getArmyType(), targetArmy),
                              intOr(data, "max_modifier_targets", 0),
                              [this, modifiers](GVUnit* other) { return applyModifiersTo(other, modifiers); },
                              [](int) {}, false);
        }
    }
    const Value& sound = get(data, "destination_reached_sound");
    if (skill_record::isMap(sound)) playSound(sound.asValueMap());
    // Run last, so the callback that ends the skill cannot come before the modifiers and the sound
    // above.
    unit->runAction(engine::Sequence::create(steps));
}

void GVSkillUnitMoveToUnit::startWaitLoop() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    if (has(data, "height_position") && target != nullptr) {
        // The height becomes the vertical gap to the target plus 1: a unit at y 150 over a target
        // at y 100 gets 51.
        unit->setHeight(unit->getPositionY() - target->getPosition().y + 1.0f);
    }
    auto* loop = dynamic_cast<engine::ActionInterval*>(
        unit->createAnimateAction(get(data, "animation_loop_to_finish").asString()));
    if (loop != nullptr) unit->runAction(engine::RepeatForever::create(loop));
}

void GVSkillUnitMoveToUnit::cancelActiveCustom() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr) return;
    // Comes first, so that a pending callback in a running sequence does not start a later stage
    // after the cancel.
    unit->stopActions();
    // Before the chase nothing has been borrowed, and after arrival it has already been given
    // back, so just the moving stage needs this.
    if (moving) restoreWalk();
    removeShadow();
    // A virtual call: for a dash this runs the dash's own finish.
    finish();
}

void GVSkillUnitMoveToUnit::finish() {
    GVUnit* unit = unitOf(this);
    // Both stages end before the unit check, so later ticks of updateCustom do nothing even if the
    // unit is gone.
    moving = waiting = false;
    setContinueBlocking(boolOr(data, "continue_blocking", false));
    if (unit == nullptr) return;
    // Takes back from the target what "modifiers" and "modifiers_on_init" name; area modifiers on
    // other units are not touched here.
    if (boolOr(data, "remove_modifiers_on_finish", false) && target != nullptr) {
        if (GVUnit* aimed = target->getObject()) {
            aimed->removeModifiersById(get(data, "modifiers"));
            aimed->removeModifiersById(get(data, "modifiers_on_init"));
        }
    }
    unit->setWalkingAndBlocking(true);
    unit->setRejoinPath(true);
    movement_steps::resumePath(unit);
    // A cancel has already handed the owner's turn on.
    if (unit->getActiveSkill() == this) GVSkill::finish();
}

// --- Dash ---

void GVSkillUnitMoveToUnitDash::updateChase() {
    // An interval of 0 means no trail, so a value from an earlier dash must not survive.
    trailInterval = 0.0f;
    const Value& trail = get(data, "walk_trail");
    if (skill_record::isMap(trail) && has(trail.asValueMap(), "cooldown")) {
        // The countdown starts full, so the first trail object appears after one interval and not
        // at the start.
        trailInterval = trailCountdown = floatOr(trail.asValueMap(), "cooldown", 0.0f);
    }
    GVSkillUnitMoveToUnit::updateChase();
    // Without a target the base call cancels and clears moving, and then the destination is not
    // one to settle on.
    if (GVUnit* unit = unitOf(this); unit != nullptr && moving) unit->setHomePoint(destination);
}

void GVSkillUnitMoveToUnitDash::updateCustom() {
    // Runs first: if this tick brings the arrival, onArrival zeroes the interval and updateTrail
    // leaves no more trail.
    GVSkillUnitMoveToUnit::updateCustom();
    updateTrail();
}

void GVSkillUnitMoveToUnitDash::updateTrail() {
    GVUnit* unit = unitOf(this);
    if (unit == nullptr || trailInterval == 0.0f) return;
    trailCountdown -= deltaTime;
    if (trailCountdown >= 0.0f) return;
    // Starts a full interval again and drops the overshoot, so one tick leaves at most one object,
    // however long it was.
    trailCountdown = trailInterval;
    // Known to be a map here, because updateChase sets a nonzero interval only after checking
    // that.
    const ValueMap& trail = get(data, "walk_trail").asValueMap();
    const Value& fx = get(trail, "fx");
    if (!skill_record::isMap(fx)) return;
    const ValueMap& definition = fx.asValueMap();
    const Vec2 at = unit->getAnchorWorldPosition() + melee_effects::pointOf(get(definition, "offset"));
    GVGameObject* object = GVStage::createCommonObject(definition, at);
    if (object == nullptr) return;
    object->setFlippedX(unit->isFlippedX());
}

bool GVSkillUnitMoveToUnitDash::applyDestinationModifiers(GVUnit* other) {
    return isInArea(other) && applyModifiersTo(other, get(data, "modifiers_on_destination"));
}

void GVSkillUnitMoveToUnitDash::onArrival() {
    trailInterval = 0.0f;
    GVUnit* unit = unitOf(this);
    // Applied before the base arrival moves the unit onto the destination, so the area is measured
    // from where the last step left it.
    if (unit != nullptr && has(data, "modifiers_on_destination")) {
        if (GVLayerEntities* layer = GVLayerEntities::current()) {
            layer->countUnits(GVLayerEntities::getTargetArmy(unit->getArmyType(), areaArmyMode),
                              areaMaxUnits,
                              [this](GVUnit* other) { return applyDestinationModifiers(other); },
                              [](int) {}, false);
        }
    }
    GVSkillUnitMoveToUnit::onArrival();
}

void GVSkillUnitMoveToUnitDash::finish() {
    GVSkillUnitMoveToUnit::finish();
    // Must follow the base finish, which sets this to true; the dashed unit has its home point at
    // the destination instead.
    if (GVUnit* unit = unitOf(this)) unit->setRejoinPath(false);
}
