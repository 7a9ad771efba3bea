/*
 * Holds two separate skills. The first fires a series of bullets at random spots along the path
 * near its unit, all based on one path place stored when the cast takes effect. The second flies
 * its owner to a tower, applies modifiers to it and removes the owner. Its canStart() stores the
 * tower, start() marks it and fixes the destination, and updateCustom() moves the owner each
 * update until arrive(). While holdingTower is set, whatever ends the flight early must go through
 * freeTower() to undo the mark.
 */
#include "game/skills/special/SkillFailedExperiment.h"

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInterval.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/towers/GVTower.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillFailedExperimentSpawn)
VELMORA_DEFINE_SKILL_CREATE(SkillFlyingCentinel)

namespace {

// State value of the targeted tower: start() sets it to 0 for the flight and freeTower() sets it
// back to 1.
constexpr const char* kFreeState = "canBeSilenced";

// A common object of `description` at `point`, on the layer its "layer"
// names; null when either is missing.
GVCommonObject* placeObject(const ValueMap& description, const Vec2& point) {
    return dynamic_cast<GVCommonObject*>(GVStage::createCommonObject(description, point));
}

}  // namespace

// --- spawn shots ---

bool SkillFailedExperimentSpawn::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    stepDelay = floatOr(data, "spawn_step_delay", 0.0f);
    minOffset = intOr(data, "min_offset_spawn", 0);
    maxOffset = intOr(data, "max_offset_spawn", 0);
    quantity = intOr(data, "quantity", 0);
    return true;
}

void SkillFailedExperimentSpawn::execAction() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    const gvDataPath place = unit->getPathPosition(false, 0);
    // Stored once for the whole series, so later shots land around this place even if the unit has
    // walked on.
    pathLocation = GVPathLocation{place.path, place.subpath, place.node};
    if (!GVUtils::isPathLocationValid(pathLocation)) return;
    engine::Node* clock = unit->getLinkedNode() != nullptr ? unit->getLinkedNode() : unit;
    // Shot i waits i steps: a quantity of 3 with a step of 0.5 fires at 0, 0.5 and 1 second. The
    // first is fired directly and does not wait for a scheduler.
    for (int i = 0; i < quantity; ++i) {
        if (i == 0) {
            shootOne();
        } else {
            scheduleOn(clock, static_cast<float>(i) * stepDelay, [this] { shootOne(); });
        }
    }
}

void SkillFailedExperimentSpawn::shootOne() {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    const Value& description = get(data, "proyectile");
    if (self == nullptr || scene == nullptr || layer == nullptr || !skill_record::isMap(description)) return;
    gvDataPath place{pathLocation.path, GVUtils::randomInt(0, 2), pathLocation.node};
    // The distance and its direction are drawn separately, so a draw of 4 becomes 4 nodes or -4.
    // Each shot also draws its own lane above, which spreads the series over the path.
    const int offset = GVUtils::randomInt(minOffset, maxOffset) * GVUtils::randomSign();
    layer->findUsablePathNode(place, offset);
    const Vec2 at = scene->getPathNodePosition(place.path, place.subpath, place.node);
    // The bullet aims at a fixed point, not at a unit.
    GVTarget* aim = GVTarget::createWithPosition(at, false);
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        description.asValueMap(), self->getAnchorWorldPosition() + special_skill::pointAt(data, "shoot_position"), aim, self,
        level);
    if (bullet != nullptr) scene->addToTopLayer(bullet, 0);
}

// --- flying sentinel ---

SkillFlyingCentinel::~SkillFlyingCentinel() { freeTower(); }

bool SkillFlyingCentinel::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    trailCooldown = 0.0f;
    trailTimer = 0.0f;
    const Value& trail = get(data, "trail");
    if (skill_record::isMap(trail) && has(trail.asValueMap(), "cooldown")) {
        // The timer starts full, so the first trail piece appears after a whole cooldown and not
        // at take-off. Without a cooldown it stays 0 and dropTrail() runs on each update.
        trailCooldown = trailTimer = floatOr(trail.asValueMap(), "cooldown", 0.0f);
    }
    return true;
}

bool SkillFlyingCentinel::isValidCentinelTower(GVGameObject* tower) {
    GVGameObject* self = getOwner();
    if (self == nullptr || tower == nullptr || !isValidTargetObject(tower)) return false;
    if (!tower->hasActiveSkill()) return false;
    const Value& fills = get(data, "custom_fills_towers");
    if (skill_record::isMap(fills)) {
        for (const auto& [name, wanted] : fills.asValueMap()) {
            // Every state listed in the record must match, with true compared as 1 and false as 0;
            // one mismatch rejects the tower.
            if (!tower->hasStateValue(name, wanted.asBool() ? 1 : 0)) return false;
        }
    }
    if (!GVUtils::isInsideRange(self->getTargetPosition(), tower->getTargetPosition(), 0.0f,
                                static_cast<float>(getRange()), Vec2())) {
        return false;
    }
    // The check also stores its result: start() flies to the tower that passed last, so calling
    // this elsewhere with another tower can change the target.
    targetTower = tower;
    return true;
}

bool SkillFlyingCentinel::canStart() {
    GVGameObject* self = getOwner();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (!GVSkill::canStart() || self == nullptr || layer == nullptr) return false;
    const int army = GVLayerEntities::getTargetArmy(self->getArmyType(), targetArmy);
    return layer->hasAtLeastTowers(army, 1, [this](GVTower* tower) { return isValidCentinelTower(tower); });
}

void SkillFlyingCentinel::start() {
    GVSkill::start();
    GVGameObject* tower = targetTower.get();
    GVGameObject* self = getOwner();
    if (tower == nullptr || self == nullptr) return;
    // The mark and holdingTower are set together, since freeTower() does nothing without the flag.
    tower->setStateValue(kFreeState, 0);
    holdingTower = true;
    arrived = false;
    loopStarted = false;
    // Computed once here; the flight does not follow the tower afterwards.
    destination = tower->getPosition() + special_skill::pointAt(data, "offset_destination");
    if (auto* unit = dynamic_cast<GVUnit*>(self)) {
        // Off its walk: no block-walk prefix nor trail on the way.
        unit->clearWalkPrefix();
        unit->faceTowards(true, destination.x, destination.y);
    }
    self->moveStep(destination);
}

void SkillFlyingCentinel::updateCustom() {
    GVGameObject* self = getOwner();
    if (self == nullptr || arrived) return;
    if (!loopStarted && has(data, "animation_loop")) {
        // Set before the animation is created, so a name that yields no animation is not tried
        // again on each update.
        loopStarted = true;
        if (auto* loop = dynamic_cast<engine::ActionInterval*>(
                self->createAnimateAction(get(data, "animation_loop").asString()))) {
            self->runAction(engine::RepeatForever::create(loop));
        }
    }
    self->moveStep(destination);
    dropTrail();
    if (self->hasReachedPoint(destination)) {
        // Must come before arrive(), which removes the unit from play.
        if (auto* unit = dynamic_cast<GVUnit*>(self)) unit->setDestination(Vec2());
        arrive();
    }
}

void SkillFlyingCentinel::dropTrail() {
    GVGameObject* self = getOwner();
    const Value& trail = get(data, "trail");
    if (self == nullptr || !skill_record::isMap(trail)) return;
    if (trailCooldown != 0.0f) {
        trailTimer -= deltaTime;
        // A piece drops only once the timer is below zero. With a cooldown of 0.25 and updates of
        // 0.125 the timer reads 0.125, 0 and -0.125, so the third update drops one. The timer then
        // restarts from the full cooldown without carrying over the remainder.
        if (trailTimer >= 0.0f) return;
    }
    trailTimer = trailCooldown;
    const Value& fx = get(trail.asValueMap(), "fx");
    if (!skill_record::isMap(fx)) return;
    const ValueMap& description = fx.asValueMap();
    if (GVCommonObject* effect =
            placeObject(description, self->getAnchorWorldPosition() + special_skill::pointAt(description, "offset"))) {
        effect->setFlippedX(self->isFlippedX());
    }
}

void SkillFlyingCentinel::arrive() {
    GVGameObject* self = getOwner();
    arrived = true;
    // Dropped without restoring the state, so the calls to freeTower() that follow the owner's
    // removal leave the tower as it is now.
    holdingTower = false;
    if (self == nullptr) return;
    // A tower sold or destroyed during the flight gets nothing.
    if (GVGameObject* tower = targetTower.get()) {
        // The modifiers go on at level 1 whatever the skill's own level, and with no army given.
        GVModifierFactory::getInstance()->applyModifiers(tower, get(data, "modifiers"), 1, 0,
                                                         GVModifierFactory::kNoArmy, self);
    }
    const Value& explosion = get(data, "explosion");
    if (skill_record::isMap(explosion)) {
        placeObject(explosion.asValueMap(),
                    self->getAnchorWorldPosition() + special_skill::pointAt(explosion.asValueMap(), "offset"));
    }
    if (auto* unit = dynamic_cast<GVUnit*>(self)) unit->remove(false);
}

void SkillFlyingCentinel::freeTower() {
    // Several endings can follow one another, such as a cancel and then the destructor; the flag
    // lets only the first one write to the tower.
    if (!holdingTower) return;
    holdingTower = false;
    if (GVGameObject* tower = targetTower.get()) tower->setStateValue(kFreeState, 1);
}

void SkillFlyingCentinel::cancelActiveCustom() {
    // After arrival the tower is no longer held, so there is nothing to undo.
    if (!arrived) freeTower();
}

bool SkillFlyingCentinel::forceCancel() {
    const bool cancelled = GVSkill::forceCancel();
    // A refused cancel means the flight goes on, so the tower stays marked.
    if (cancelled) freeTower();
    return cancelled;
}

bool SkillFlyingCentinel::onDeath(bool /*flag*/) {
    freeTower();
    return true;
}

void SkillFlyingCentinel::onOwnerRemoved() { freeTower(); }
