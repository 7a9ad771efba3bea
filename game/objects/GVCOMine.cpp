/*
 * Runs a mine that waits on the stage, looks for units at intervals and goes off when one is in
 * range or its time runs out. configure() settles the damage range, and init() sets up the look
 * and timers and leaves the mine armed or waiting for arm(). While armed, update() scans and
 * either calls detonate() directly or sends the mine walking first, with detonate() at the end of
 * the walk. The trap at the end shares this setup but has its own detonate(), which acts on the
 * single stored target instead of an area.
 */
#include "game/objects/GVCOMine.h"

#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {


// Gives null when the object has no interval action under that name, so callers test the result
// before they run or repeat it.
engine::ActionInterval* animate(GVGameObject* object, const std::string& name) {
    return dynamic_cast<engine::ActionInterval*>(object->createAnimateAction(name));
}

}  // namespace

GVCOMine* GVCOMine::create(ValueMap record, const Vec2& position, GVTarget* target,
                           GVGameObject* source) {
    return createInstance<GVCOMine>(record, position, target, source);
}

GVCOMine::GVCOMine() { joinsUpdate = true; }

// Looks for an entry named by "id", or by "key" when there is no id, and writes its damage bounds
// over those in data. A bound the entry lacks keeps the record's value.
void GVCOMine::applyStatsDamage() {
    const Value& stats = valueAt(data, "stats_data");
    if (stats.getType() != Value::Type::MAP) return;
    const std::string name =
        isPresent(data, "id") ? valueAt(data, "id").asString() : valueAt(data, "key").asString();
    const Value& entry = valueAt(stats.asValueMap(), name);
    if (entry.getType() != Value::Type::MAP) return;
    for (const char* key : {"damage_min", "damage_max"}) {
        if (const Value& value = valueAt(entry.asValueMap(), key); isPresent(value)) {
            data[key] = value.asFloat();
        }
    }
}

void GVCOMine::configure(const ValueMap& record) {
    GVCommonObject::configure(record);
    // Must come after the base call and before the reads below, which take the replaced bounds
    // from data.
    applyStatsDamage();
    damageArea = valueAt(data, "damage_area").asInt();
    const Value& fixed = valueAt(data, "damage");
    const Value& low = valueAt(data, "damage_min");
    const Value& high = valueAt(data, "damage_max");
    // Each bound falls back to "damage" separately: damage 10 with damage_min 5 takes 5 as the
    // source of the low bound and 10 as that of the high one.
    damageMin = GVUtils::getIntForLevel(level, isPresent(low) ? low : fixed);
    damageMax = GVUtils::getIntForLevel(level, isPresent(high) ? high : fixed);
}

bool GVCOMine::init(ValueMap record, Vec2 position, GVTarget* target,
                    GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    goToTarget = valueAt(data, "got_to_target").asBool();
    // walkToTarget() divides by this speed. The negated comparison also refuses a value that is
    // not a number.
    if (goToTarget && !(valueAt(data, "speed").asFloat() > 0.0f)) {
        // Its walk would never end.
        engine::log("Mine: \"got_to_target\" needs a positive \"speed\"; the mine is refused");
        return false;
    }
    if (const Value& animations = valueAt(data, "animations");
        animations.getType() == Value::Type::MAP) {
        const ValueMap& set = animations.asValueMap();
        initAnimations(set);
        std::vector<engine::FiniteTimeAction*> steps;
        if (const Value& start = valueAt(set, "animation_start"); isPresent(start)) {
            showAnimationFrame(start.asString(), 0);
            if (engine::ActionInterval* once = animate(this, start.asString())) {
                steps.push_back(once);
            }
        }
        if (const Value& loop = valueAt(set, "animation_loop"); isPresent(loop)) {
            // Without a start action the first frame of the loop is shown, and arm() becomes the
            // only step of the sequence.
            if (steps.empty()) showAnimationFrame(loop.asString(), 0);
            steps.push_back(engine::CallFunc::create([this] { arm(); }));
        }
        if (!steps.empty()) runAction(engine::Sequence::create(steps));
        // update() returns early while this is false, so the mine neither scans nor ages during
        // its start animation.
        armed = false;
    } else if (const Value& frame = valueAt(data, "single_frame"); isPresent(frame)) {
        setSpriteFrame(frame.asString());
        // A still frame has no start phase, so the mine can go off from its first scan.
        armed = true;
    }
    const Value& tick = valueAt(data, "tick_time");
    tickTime = isPresent(tick) ? tick.asFloat() : 0.3f;
    duration = valueAt(data, "duration").asFloat();
    army = valueAt(data, "army").asInt();
    maxUnits = valueAt(data, "max_units").asInt();
    findArea = valueAt(data, "find_area").asInt();
    damageType = valueAt(data, "damage_type").asInt();
    flipCooldownMin = valueAt(data, "flip_cooldown_min").asFloat();
    flipCooldownMax = valueAt(data, "flip_cooldown_max").asFloat();
    const Value& flyers = valueAt(data, "targets_flying_units");
    // Flying units count as targets unless the record says otherwise.
    targetsFlyingUnits = !isPresent(flyers) || flyers.asBool();
    forceRealPosition = valueAt(data, "force_real_position").asBool();
    tickClock = 0.0f;
    durationClock = 0.0f;
    // Flipping needs both cooldowns above zero; update() repeats this test before it touches the
    // clock.
    flipClock = flipCooldownMin > 0.0f && flipCooldownMax > 0.0f
                    ? GVUtils::randomFloat(flipCooldownMin, flipCooldownMax)
                    : 0.0f;
    return true;
}

// Called as the last step of the start sequence. It clears the object's actions before the loop
// begins, so nothing from the start phase runs on beside it. init() schedules it only when
// "animations" is a map, which the unguarded lookup below relies on.
void GVCOMine::arm() {
    armed = true;
    stopAllActions();
    const std::string loop = valueAt(valueAt(data, "animations").asValueMap(), "animation_loop")
                                 .asString();
    if (engine::ActionInterval* cycle = animate(this, loop)) {
        runAction(engine::RepeatForever::create(cycle));
    }
}

void GVCOMine::update(float dt) {
    GVCommonObject::update(dt);
    if (!armed) return;
    tickClock += dt;
    GVStage* scene = GVStage::current();
    // Holds back only the lifetime, and only before a wave when the record asks for it. Scanning
    // goes on, so a unit can still set the mine off.
    const bool paused =
        valueAt(data, "not_duration_on_build").asBool() && scene != nullptr && scene->isPreWave();
    if (!paused) durationClock += dt;
    if (tickClock >= tickTime) {
        // The excess is dropped rather than carried over: with a tick of 0.3 and frames of 0.2 s,
        // scans come at 0.4, 0.8 and 1.2 s.
        tickClock = 0.0f;
        if (GVLayerEntities* entities = GVLayerEntities::current()) {
            const engine::Vector<GVTarget*> found = entities->getUnitsInRange(
                army, 1, 0, [this](GVUnit* unit) { return isValidTarget(unit); }, false, true);
            if (!found.empty()) {
                // Stored before detonate() because the trap reads its victim back through
                // getTarget().
                setTarget(found.front());
                if (goToTarget) {
                    walkToTarget(found);
                } else {
                    detonate();
                }
                // By now the mine has gone off or is walking, so the expiry and flip code below
                // must not run in this frame.
                return;
            }
        }
    }
    // A duration of zero or less means no time limit. On expiry the mine detonates just as it does
    // for a unit, rather than vanishing quietly.
    if (duration > 0.0f && durationClock >= duration) {
        stopAllActions();
        detonate();
        return;
    }
    if (flipCooldownMin > 0.0f && flipCooldownMax > 0.0f) {
        flipClock -= dt;
        if (flipClock < 0.0f) {
            setFlippedX(!isFlippedX());
            flipClock = GVUtils::randomFloat(flipCooldownMin, flipCooldownMax);
        }
    }
}

bool GVCOMine::isValidTarget(GVUnit* unit) const {
    if (unit == nullptr || unit->isDead()) return false;
    // Stealth hides a unit from aim, not from the ground it steps on.
    if (!unit->canBeTargeted() && !unit->isStealthed()) return false;
    if (unit->isFlying() && !targetsFlyingUnits) return false;
    // The trigger range can differ from the blast: find_area 40 with damage_area 80 triggers at
    // 40, while find_area 0 uses 80 for both.
    const float width = static_cast<float>(findArea != 0 ? findArea : damageArea);
    return GVUtils::isInsideRange(getPosition(), unit->getPosition(), 0.0f, width, Vec2::ZERO);
}

void GVCOMine::walkToTarget(const engine::Vector<GVTarget*>& targets) {
    if (targets.empty()) return;
    // Disarming stops update() from scanning again or expiring the mine during the walk.
    armed = false;
    stopAllActions();
    const Value& animations = valueAt(data, "animations");
    if (animations.getType() == Value::Type::MAP) {
        const std::string walk = valueAt(animations.asValueMap(), "animation_walk").asString();
        if (engine::ActionInterval* cycle = animate(this, walk)) {
            runAction(engine::RepeatForever::create(cycle));
        }
    }
    // The destination is read once, so the mine does not follow a unit that turns away; it goes
    // off at this point regardless.
    const Vec2 point = targets.front()->getCachedPredictedPosition();
    // Faces left unless the point is strictly to the right, so an equal x also flips it.
    setFlippedX(!(point.x > getPositionX()));
    // A constant speed whatever the distance: 150 away at speed 50 takes 3 s.
    const float seconds = getPosition().distance(point) / valueAt(data, "speed").asFloat();
    runAction(engine::Sequence::create(engine::MoveTo::create(seconds, point),
                                       engine::CallFunc::create([this] { detonate(); }), nullptr));
}

// Without an entities layer no damage is dealt, but the effects, the notice and the removal still
// follow. Removal comes last because the steps before it use the mine's position, data and caller.
void GVCOMine::detonate() {
    if (GVLayerEntities* entities = GVLayerEntities::current()) {
        entities->damageUnitsInArea(damageArea, damageMin, damageMax, damageType, army, true,
                                    Value(), getPositionX(), getPositionY(), 0.0f, maxUnits, 0,
                                    nullptr, true, nullptr, level, source.get(),
                                    forceRealPosition);
    }
    spawnHitEffects();
    // Only a caller that is a GVMineLayer is told; for other callers, or none, the cast gives
    // null.
    if (auto* layer = dynamic_cast<GVMineLayer*>(caller.get())) layer->onMineExploded();
    removeSelf();
}

// "hit" may be one map or a list, whose non-map entries are skipped. "decal" must be a map and is
// the only effect that can receive colour grading.
void GVCOMine::spawnHitEffects() {
    if (const Value& hit = valueAt(data, "hit"); hit.getType() == Value::Type::VECTOR) {
        // Iterates over a copy, so creating objects in the loop cannot disturb the list being
        // walked.
        const engine::ValueVector list = hit.asValueVector();
        for (const Value& entry : list) {
            if (entry.getType() == Value::Type::MAP) spawnEffect(entry.asValueMap(), false);
        }
    } else if (hit.getType() == Value::Type::MAP) {
        spawnEffect(hit.asValueMap(), false);
    }
    if (const Value& decal = valueAt(data, "decal"); decal.getType() == Value::Type::MAP) {
        spawnEffect(decal.asValueMap(), true);
    }
}

void GVCOMine::spawnEffect(ValueMap description, bool decal) {
    // Resolved at the mine's level first, because both the creation and the "use_lut" test below
    // work from the resolved record.
    const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(description, level);
    GVGameObject* object = GVStage::createCommonObject(resolved, getPosition());
    if (object == nullptr) return;
    if (decal && valueAt(resolved, "use_lut").asBool()) melee_effects::applyColorGrading(object);
}

GVCOTrap* GVCOTrap::create(ValueMap record, const Vec2& position, GVTarget* target,
                           GVGameObject* source) {
    return createInstance<GVCOTrap>(record, position, target, source);
}

// Replaces the level-based bounds from the base call with the plain numbers, cut to whole ones, so
// 12.9 becomes 12. Without "damage_min" the base result stands, including its fallback to
// "damage".
void GVCOTrap::configure(const ValueMap& record) {
    GVCOMine::configure(record);
    // A trap's damage is one range for every level.
    if (isPresent(data, "damage_min")) {
        damageMax = engine::truncateSaturating<int>(valueAt(data, "damage_max").asFloat());
        damageMin = engine::truncateSaturating<int>(valueAt(data, "damage_min").asFloat());
    }
}

// Without a target, for instance when the duration runs out, the trap deals no damage but still
// shows its effects, sends the event and removes itself.
void GVCOTrap::detonate() {
    GVTarget* target = getTarget();
    if (target != nullptr) {
        target->update(GVTarget::kLookAhead);
        GVStage* scene = GVStage::current();
        GVLayerEntities* entities = scene ? scene->getLayerEntities() : nullptr;
        if (entities != nullptr && getParent() != entities) {
            // Leaving the parent could drop the last reference, so the trap holds one to itself
            // until the new layer has it. Passing false keeps its actions through the move.
            retain();
            removeFromParentAndCleanup(false);
            scene->addToEntitiesLayer(this, 0);
            release();
        }
        // Set after the change of layer, since a position is relative to the parent. A target at
        // (100, 50) puts the trap at (100, 49).
        setPosition(target->getPosition() + Vec2(0.0f, -1.0f));
        GVUnit* unit = target->getObject();
        if (const Value& modifier = valueAt(data, "modifier"); isPresent(modifier) && unit) {
            // A copy takes the stats, so the modifier in data stays as the record gave it.
            Value copy = modifier;
            if (!customData.empty()) {
                if (copy.getType() == Value::Type::MAP) {
                    copy.asValueMap()["stats_data"] = customData;
                } else {
                    engine::log("Trap: a list of modifiers cannot carry its stats; sent without");
                }
            }
            GVModifierFactory::getInstance()->applyModifiers(unit, copy, level, 0,
                                                             GVModifierFactory::kNoArmy, nullptr);
        }
        // Checked after the modifiers, which may already have killed the target. An upper bound
        // below 1 makes a trap that only applies its modifier.
        if (damageMax >= 1 && target->isTargetAlive() && unit != nullptr) {
            unit->receiveDamage(GVUtils::randomInt(damageMin, damageMax), damageType, 0, nullptr,
                                nullptr, 0.0f);
        }
    }
    spawnHitEffects();
    // Sent before removal, so listeners receive a trap that is still on the stage.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "vl_event_trap_destroyed", this);
    removeSelf();
}
