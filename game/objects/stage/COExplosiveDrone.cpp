/*
 * Flies an object to a destination point and blows it up there. Init reads the numbers from the
 * record and takes the first destination from the target. Each update then refreshes that point,
 * drops trail effects, and either explodes or takes one movement step. The exploded flag is shared
 * by update and explode, so the damage, hit effect and sound happen once.
 */
#include "game/objects/stage/COExplosiveDrone.h"

#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/core/GVMovement.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

COExplosiveDrone* COExplosiveDrone::create(ValueMap record, const Vec2& position,
                                           GVTarget* target, GVGameObject* source) {
    return createInstance<COExplosiveDrone>(record, position, target, source);
}

bool COExplosiveDrone::init(ValueMap record, Vec2 position, GVTarget* target,
                            GVGameObject* sourceObject) {
    return initDrone(std::move(record), position, target, sourceObject);
}

bool COExplosiveDrone::initDrone(ValueMap record, Vec2 position, GVTarget* target,
                                 GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    if (target == nullptr) {
        engine::log("Explosive drone: created without a target; it is dropped");
        return false;
    }
    // Animations win over the single picture, which is read only when there is no animation map.
    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        playBodyAnimations(animations.asValueMap());
    } else if (const Value& frame = valueAt(data, "single_frame"); isPresent(frame)) {
        setSpriteFrame(frame.asString());
    }
    initParticleDelay = valueAt(data, "init_delay_particle").asFloat();
    particleTimer = valueAt(data, "delay_particle").asFloat();
    damageArea = valueAt(data, "damage_area").asInt();
    damageAreaMultiplier = valueAt(data, "damage_area_multiplier").asFloat();
    damageMin = valueAt(data, "damage_min").asInt();
    damageMax = valueAt(data, "damage_max").asInt();
    damageType = valueAt(data, "damage_type").asInt();
    setWalkSpeed(static_cast<float>(valueAt(data, "movement_speed").asInt()));
    setMovement(GVMovementFactory::getInstance()->createMovement(
        this, ValueMap{{"key", Value("in_line")}, {"acceleration", Value(kAcceleration)}}));
    // Gives update a point to fly to even if the target dies before the first frame.
    destination = target->getHitPosition();
    return true;
}

void COExplosiveDrone::playBodyAnimations(const ValueMap& animations) {
    initAnimations(animations);
    std::vector<engine::FiniteTimeAction*> steps;
    if (const Value& start = valueAt(animations, "animation_start"); isPresent(start)) {
        showAnimationFrame(start.asString(), 0);
        if (auto* once = dynamic_cast<engine::FiniteTimeAction*>(
                createAnimateAction(start.asString()))) {
            steps.push_back(once);
        }
    }
    if (const Value& loop = valueAt(animations, "animation_loop"); isPresent(loop)) {
        // Only without a start step, so that the loop's first picture does not replace the start
        // animation's.
        if (steps.empty()) showAnimationFrame(loop.asString(), 0);
        if (auto* cycle = dynamic_cast<engine::ActionInterval*>(
                createAnimateAction(loop.asString()))) {
            steps.push_back(engine::RepeatForever::create(cycle));
        }
    }
    if (!steps.empty()) runAction(engine::Sequence::create(steps));
}

int COExplosiveDrone::getExplosionRange() const {
    // The fraction is dropped: an area of 45 with a multiplier of 1.25 gives 56.25, so 56. A
    // product too large for an int is clamped.
    return engine::truncateSaturating<int>(damageAreaMultiplier * static_cast<float>(damageArea));
}

void COExplosiveDrone::update(float dt) {
    if (exploded) return;
    setDeltaTime(dt);
    // When the target is dead, or its unit is in the path margin, the destination keeps its last
    // value and the drone finishes its flight there.
    if (GVTarget* target = getTarget(); target != nullptr && target->isTargetAlive()) {
        GVUnit* unit = target->getObject();
        if (unit != nullptr && !unit->isInPathMargin()) destination = unit->getHitPosition();
    }
    const Vec2 at = getPosition();
    const Vec2 gap = destination - at;
    // Both sides are squared, which saves a square root: 15 means a distance of about 3.9 points.
    if (gap.dot(gap) < kExplodeDistanceSquared) {
        explode();
        // Explode may have released the last reference to the drone, so no member may be used
        // after it.
        return;
    }
    updateTrail(dt);
    // A step that would reach the destination lands on it instead: a fast
    // drone would otherwise pass a still destination back and forth.
    const float reach = (getEffectiveSpeed() + kAcceleration * dt) * dt;
    if (at.distance(destination) <= reach) {
        setPosition(destination);
        explode();
        return;
    }
    moveStep(destination);
    GVGameObject::update(dt);
}

void COExplosiveDrone::updateTrail(float dt) {
    // The two delays run one after the other, and the frame that ends the first already counts for
    // the second. With both at 0.25 and a dt of 0.125, the first puff comes on the third update
    // and the next on the fifth.
    initParticleDelay -= dt;
    if (initParticleDelay > 0.0f) return;
    particleTimer -= dt;
    if (particleTimer > 0.0f) return;
    // Restarts from the full delay without carrying over the excess, so a long frame drops one
    // puff, not several.
    particleTimer = valueAt(data, "delay_particle").asFloat();
    const Value& particle = valueAt(data, "particle");
    if (particle.getType() != Value::Type::MAP || getParent() == nullptr) return;
    GVCommonObject* puff = GVCommonObjectFactory::getInstance()->createObject(
        particle.asValueMap(), getPosition(), nullptr, nullptr);
    // Added beside the drone, not under it, so the puff stays where it was dropped while the drone
    // flies on. The -1 draws it behind siblings of order 0.
    if (puff != nullptr) getParent()->addChild(puff, -1);
}

void COExplosiveDrone::explode() {
    if (exploded) return;
    // Set before any effect runs, so a call that comes back here during the damage returns at the
    // check above.
    exploded = true;
    // Keeps the drone alive through removeSelf, which may drop the last other reference. It is
    // paired with the release at the end, so an early return between them would leak the drone.
    retain();
    const Vec2 at = getPosition();
    GVStage* scene = GVStage::current();
    // Without a stage or its entities only the damage is skipped; the effect, the sound and the
    // removal still follow.
    if (GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr) {
        // -1: no limit on the units hit.
        entities->damageUnitsInArea(getExplosionRange(), damageMin, damageMax, damageType, 0, true,
                                    valueAt(data, "modifier"), at.x, at.y, 0.0f, -1, 0, nullptr,
                                    true, nullptr, 1, nullptr, false);
    }
    if (const Value& hit = valueAt(data, "hit"); hit.getType() == Value::Type::MAP) {
        ValueMap record = hit.asValueMap();
        const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(record, level);
        Vec2 offset;
        if (const Value& o = valueAt(resolved, "offset"); o.getType() == Value::Type::MAP) {
            offset = GVUtils::vec2FromValueMap(o.asValueMap());
        }
        // A missing offset leaves the zero vector, which puts the effect right at the drone.
        GVStage::createCommonObject(resolved, at + offset);
    } else {
        engine::log("Explosive drone: no \"hit\" effect to show");
    }
    if (const Value& sfx = valueAt(data, "sfx"); isPresent(sfx)) {
        if (GVSkillSoundPlayer* sounds = GVSkillServices::getSoundPlayer()) {
            sounds->playSound(sfx.asString());
        }
    }
    removeSelf();
    release();
}
