/*
 * Sets up a projectile from its record, animates it while it waits or flies, and takes it off the
 * stage again with its travel sound stopped. `init` resolves level-dependent values into `data`
 * and the later steps read them from there, so `configure` has to run first. The flag `idle`
 * splits the bullet's life in two: without an aim it plays its idle animation and movement, until
 * `launch` gives it a target and starts the travel animation. The path itself is left to derived
 * classes through `setupMotion` and `updateDestination`. The end runs from `removeBullet` to
 * `cleanup`, where the stage drops its reference.
 */
#include "game/bullets/GVBullet.h"

#include <cmath>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Layer.h"
#include "engine/base/Log.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/settings/GameSettings.h"
#include "game/sound/GVGameSoundEngine.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using namespace gv_bullet_record;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// The travel loop's tag, read by kinds that follow its frame.
constexpr int kTravelActionTag = 123;

// 180 minus the angle of the vector, in degrees.
float facingAngle(const Vec2& v) { return 180.0f - std::atan2(v.y, v.x) * kDegreesPerRadian; }

}  // namespace

GVBullet::GVBullet() {
    // Every bullet moves once per simulation step.
    joinsUpdate = true;
}

GVBullet::~GVBullet() {
    if (target) target->release();
}

// The order of the steps matters: the level comes before `configure`, the sound names before the
// start animation, and the destination before the rotation block that compares positions with it.
// Returns false only when the base rejects the record, and in that case the bullet has not been
// registered with the stage.
bool GVBullet::init(const ValueMap& record, GVTarget* aim, GVGameObject* shooterObject,
                    int bulletLevel, float x, float y) {
    if (!initWithData(record, Vec2(x, y))) return false;
    if (GVStage* scene = GVStage::current()) scene->registerGameObject(this);
    initialised = true;
    level = bulletLevel;
    // -1 means no frame has been chosen yet; `runTravelAnimation` then picks one at random.
    animationIndex = has(originalData, "index_animation") ? intAt(originalData, "index_animation")
                                                           : -1;
    configure(data);

    shooter = shooterObject;
    if (shooterObject) {
        army = shooterObject->getArmyType();
        const float dotChance = shooterObject->getDotChance();
        // A shooter with a damage-over-time chance adds one more modifier to the bullet's own. A
        // single map becomes a list of two, a list grows by one, and with no modifier the new map
        // stands alone. This runs before the `stats_data` step at the end of `init`, so the added
        // entry receives that data too.
        if (dotChance > 0.0f) {
            ValueMap dot = GameSettings::getInstance()->getDefinition("common_dot_setting", 1);
            dot["chance"] = dotChance;
            Value& modifier = data["modifier"];
            if (modifier.getType() == Value::Type::MAP) {
                modifier = ValueVector{modifier, Value(dot)};
            } else if (modifier.getType() == Value::Type::VECTOR) {
                modifier.asValueVector().emplace_back(dot);
            } else {
                modifier = dot;
            }
        }
    }
    if (aim) setTarget(aim);
    // Set before the start animation, whose follow-up chooses between idle and travel by this
    // flag.
    idle = aim == nullptr;

    // A map with neither a file nor a skeleton key is drawn as a plain sprite frame. With no map
    // at all the kind is `KindNone`, and `runTravelAnimation` returns at once, without starting
    // the travel sound.
    if (has(data, "animations") && data["animations"].getType() == Value::Type::MAP) {
        const ValueMap& animations = data["animations"].asValueMap();
        if (has(animations, "animations_file") || has(animations, "exoskeleton_key")) {
            initAnimations(animations);
        } else {
            animationKind = KindSprite;
        }
    } else {
        animationKind = KindNone;
    }

    towardsUnit = boolAt(data, "towards_unit", false);
    towardsFloor = boolAt(data, "towards_floor", false);
    towardsCenter = boolAt(data, "towards_center", false);
    flattenHit = boolAt(data, "flatten_hit", true);
    hitOnLaunch = boolAt(data, "hit_on_launch", false);
    readDamageConfig();
    if (has(data, "particle")) createParticles();
    heightDestination = floatAt(data, "height_destination");
    if (target) setupMotion();
    // Read before `runStartAnimation`, which can reach `startTravelSound` at once when there is no
    // start animation.
    travelSound = stringAt(data, "travel_sound");
    travelSoundLoop = boolAt(data, "travel_sound_loop", true);
    runStartAnimation();
    // Follows the start animation because an override of `runStartAnimation` may record the
    // starting point that the destination is worked out from, as the boomerang does.
    if (target) updateDestination();

    if (has(data, "rotation") && data["rotation"].getType() == Value::Type::MAP) {
        const ValueMap& rotation = data["rotation"].asValueMap();
        rotationType = intAt(rotation, "type");
        flipToDestination = boolAt(rotation, "flip_to_destination", false);
        if (flipToDestination && getDestination().x > getPositionX()) {
            if (boolAt(rotation, "flip_in_y", false)) {
                setFlippedY(true);
            } else {
                setFlippedX(true);
            }
        }
        if (rotationType == 3) fixedAngle = floatAt(rotation, "angle");
        if (rotationType == 2) {
            spinSpeed = floatAt(rotation, "angle");
            // The spin follows the side the destination lies on: a bullet at x 300 aimed at x 100
            // gets -1, so a `spinSpeed` of 360 turns it by -36 degrees in a step of 0.1 seconds.
            spinSign = getPositionX() > getDestination().x ? -1.0f : 1.0f;
            if (has(rotation, "initial_angle_increase")) {
                const float flip = isFlippedX() ? -180.0f : 0.0f;
                setRotation(getRotation() + floatAt(rotation, "initial_angle_increase") + flip);
            }
        }
    }

    readBounceConfig();
    // An idle bullet stays silent here; `launch` plays its release sound.
    if (target) playSound(stringAt(data, "release_sound"), false);
    outSound = stringAt(data, "out_sound");
    // Hidden until `update` has counted `show_delay` seconds. `createParticleObject` spawns
    // nothing in the meantime.
    if (has(data, "show_delay")) setVisible(false);
    if (has(data, "scale")) setScale(floatAt(data, "scale"));
    // Applied after `scale`, so it overrides just the vertical part.
    if (has(data, "scaleY")) setScaleY(floatAt(data, "scaleY"));
    if (target) {
        if (GVGameObject* followed = target->getObject()) {
            if (boolAt(followed->getData(), "hide_bullets_decals", false)) decalsAllowed = false;
        }
    }
    notifyZeroing = boolAt(data, "notify_zeroing", false);
    applyColourGrading();

    if (has(data, "modifier") && !customData.empty()) {
        Value& modifier = data["modifier"];
        if (modifier.getType() == Value::Type::MAP) {
            modifier.asValueMap()["stats_data"] = customData;
        } else if (modifier.getType() == Value::Type::VECTOR) {
            for (Value& entry : modifier.asValueVector()) {
                if (entry.getType() == Value::Type::MAP) entry.asValueMap()["stats_data"] = customData;
            }
        }
    }
    return true;
}

void GVBullet::applyColourGrading() { applyColourGrading(this); }

void GVBullet::applyColourGrading(GVGameObject* object) { GVStage::gradeColours(object); }

// Ignores its argument and resolves from `originalData` into `data`. The original stays
// level-indexed, so `setLevel` can call this again and get the values of the new level rather than
// resolve a value twice.
void GVBullet::configure(const ValueMap& /*data*/) {
    const ValueMap& initial = originalData;
    for (const char* key : {"animations"}) {
        if (has(initial, key)) data[key] = GVUtils::getValueMapForLevel(level, initial.at(key));
    }
    for (const char* key : {"animation_travel", "animation_out"}) {
        if (has(initial, key)) data[key] = GVUtils::getStringForLevel(level, initial.at(key));
    }
    if (has(initial, "decal") && boolAt(initial, "flatten_decal", false)) {
        data["decal"] = GVUtils::getValueMapForLevel(level, initial.at("decal"));
    }
    const int area = has(initial, "damage_area")
                         ? GVUtils::getIntForLevel(level, initial.at("damage_area"))
                         : 0;
    data["damage_area"] = area;
    // An area bullet with `flatten_towards_unit` gives up homing on the unit. `init` reads
    // `towards_unit` after this call, so the field follows the change.
    if (area >= 1 && boolAt(data, "towards_unit", false) &&
        boolAt(data, "flatten_towards_unit", false)) {
        data["towards_unit"] = false;
    }
    // A single `damage` wins over a range and becomes both ends of it. A value that resolves to 40
    // gives a minimum and a maximum of 40. `data["damage"]` itself is left unresolved for the next
    // level change.
    if (has(data, "damage")) {
        const int damage = GVUtils::getIntForLevel(level, data["damage"]);
        data["damage_min"] = damage;
        data["damage_max"] = damage;
    } else {
        for (const char* key : {"damage_min", "damage_max"}) {
            data[key] = has(initial, key) ? GVUtils::getIntForLevel(level, initial.at(key)) : 0;
        }
    }
    data["ignore_armor_points"] =
        has(initial, "ignore_armor_points")
            ? GVUtils::getIntForLevel(level, initial.at("ignore_armor_points"))
            : 0;
    if (has(initial, "particle")) {
        data["particle"] = GVUtils::getValueMapForLevel(level, initial.at("particle"));
    }
    if (flattenHit) {
        for (const char* key : {"hit", "hit_air"}) {
            if (has(initial, key)) data[key] = valueForLevel(level, initial.at(key));
        }
    }
}

void GVBullet::launchCharged(GVRetainedList<GVBullet>& charged, GVTarget* target,
                             const char* shooter) {
    GVStage* scene = GVStage::current();
    engine::Node* top = scene ? scene->getStageLayer("top") : nullptr;
    // The list is taken over before the loop, so a launch that touches `charged` cannot disturb
    // the iteration, and the local list holds the bullets until the loop is done.
    const GVRetainedList<GVBullet> bullets = std::move(charged);
    for (GVBullet* bullet : bullets) {
        if (top) {
            bullet->launch(target, top);
        } else {
            engine::log("%s: no top layer to launch into", shooter);
        }
    }
}

// The layer change comes first because the motion and the destination are worked out from the
// position in the new layer. `idle` is cleared before the particles are set up, since it selects
// which particle block is used. A null layer leaves the bullet under its present parent.
void GVBullet::launch(GVTarget* aim, engine::Node* layer) {
    if (layer) addToLayer(layer);
    idle = false;
    setTarget(aim);
    setupMotion();
    updateDestination();
    // Ends the idle loop, the idle movement and a start animation still running, whose callback
    // would otherwise start the travel animation a second time. It has to precede
    // `runTravelAnimation`, or it would stop that as well.
    stopAllActions();
    // The pointer is not retained, so it must not outlive the stopped action; `setLevel` would
    // otherwise pass it to `stopAction`.
    idleAction = nullptr;
    runTravelAnimation();
    createParticles();
    playSound(stringAt(data, "release_sound"), false);
}

// Keeps the bullet where it is seen while its parent changes: the position goes from the old
// parent to world space and then into the space of the stage's world container. The target layer
// is therefore expected to share the container's coordinates. Without a parent the position is
// taken as a world position already.
void GVBullet::addToLayer(engine::Node* layer) {
    Vec2 place = getPosition();
    if (engine::Node* parent = getParent()) place = parent->convertToWorldSpace(place);
    GVStage* scene = GVStage::current();
    if (scene && scene->getWorldContainer()) {
        place = scene->getWorldContainer()->convertToNodeSpace(place);
    }
    setPosition(place);
    retain();  // detaching must not free the bullet before it is re-added
    // Detaching without cleanup matters: `cleanup` would remove the bullet from the stage's object
    // list and stop its travel sound.
    removeFromParentAndCleanup(false);
    layer->addChild(this);
    release();
}

void GVBullet::update(float dt) {
    // Stored first, because both the rotation and the particle timers below read it.
    stepTime = dt;
    if (!isVisible()) {
        showTimer += dt;
        if (showTimer >= floatAt(data, "show_delay")) setVisible(true);
    }
    // Covers waiting bullets. For a bullet in flight the derived class has to call
    // `updateRotation` and `createParticleObject` from its own `update`.
    if (idle) {
        if (particlesOn) {
            const char* key = has(data, "particle_on_idle") ? "particle_on_idle" : "particle";
            createParticleObject(mapAt(data, key));
        }
        updateRotation();
    }
}

void GVBullet::updateRotation() {
    switch (rotationType) {
        case 1:
            if (idle) {
                // A waiting bullet faces the way it last moved. When it has not moved, the old
                // angle stays, since a zero vector has no direction.
                if (getPosition() != lastPosition) {
                    setRotation(facingAngle(getPosition() - lastPosition));
                    lastPosition = getPosition();
                }
            } else {
                // Flipped art faces the other way, so half a turn is taken off: a flipped bullet
                // flying right gets 180 - 180 = 0.
                setRotation(getAngleToDestination() + (isFlippedX() ? -180.0f : 0.0f));
            }
            break;
        case 2:
            setRotation(getRotation() + spinSpeed * spinSign * stepTime);
            break;
        case 3:
            setRotation(fixedAngle);
            break;
        case 4:
            // Mirrored when the destination is to the right of the bullet or straight above or
            // below it.
            setFlippedX(!(getPositionX() > getDestination().x));
            break;
        default:
            break;
    }
}

// Unrotated art is taken to face left: a destination at (-10, 0) from the bullet gives 0 degrees,
// one at (0, 10) gives 90 and one at (10, 0) gives 180.
float GVBullet::getAngleToDestination() { return facingAngle(getDestination() - getPosition()); }

void GVBullet::runStartAnimation() {
    const std::string name = has(data, "animation_start") ? stringAt(data, "animation_start")
                                                           : std::string("start");
    // Reads `idle` when it runs, not when it is created, so the branch fits the state the bullet
    // is in once the start animation has ended.
    auto afterStart = [this] {
        if (idle) {
            runIdleAnimation();
            runIdleMovement();
        } else {
            runTravelAnimation();
        }
    };
    engine::Action* start = hasAnimation(name) ? createAnimateAction(name) : nullptr;
    if (auto* timed = dynamic_cast<engine::FiniteTimeAction*>(start)) {
        runAction(engine::Sequence::create(timed, engine::CallFunc::create(afterStart)));
    } else {
        // With no start animation to wait for, the next stage begins within this call.
        afterStart();
    }
    if (has(data, "start_fade_in")) {
        setOpacity(0);
        if (engine::Node* linked = getLinkedNode()) {
            // The linked node runs the fade, although the opacity it changes is the bullet's.
            linked->runAction(engine::TargetedAction::create(
                this, engine::FadeIn::create(floatAt(data, "start_fade_in"))));
        }
    }
}

void GVBullet::runIdleAnimation() {
    engine::Action* loop = hasAnimation("idle") ? createAnimateAction("idle") : nullptr;
    if (auto* interval = dynamic_cast<engine::ActionInterval*>(loop)) {
        idleAction = runAction(engine::RepeatForever::create(interval));
    } else {
        // Without an idle loop the travel animation stands in. `idleAction` then stays null, and
        // `setLevel` has nothing to restart.
        runTravelAnimation();
    }
}

void GVBullet::runIdleMovement() {
    const int kind = intAt(data, "idle_movement");
    if (kind == 0) {
        GVUtils::addBezierMovementLemniscate(GVUtils::randomRange(0.9f, 1.1f), true,
                                             Vec2(0.0f, -10.0f), Vec2(35.0f, 25.0f), this);
    } else if (kind == 1) {
        setOpacity(0);
        runAction(engine::FadeIn::create(0.4f));
        // Up 3 and down 3 units in 1.4 seconds. The two moves cancel out, so the bullet does not
        // drift however long it waits.
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseInOut::create(engine::MoveBy::create(0.7f, Vec2(0.0f, 3.0f)), 2.0f),
            engine::EaseInOut::create(engine::MoveBy::create(0.7f, Vec2(0.0f, -3.0f)), 2.0f))));
    }
}

void GVBullet::runTravelAnimation() {
    if (animationKind == KindNone) return;
    if (animationKind == KindSprite) {
        const ValueMap animations = mapAt(data, "animations");
        if (has(animations, "fixed_frame")) {
            const Value& frames = animations.at("fixed_frame");
            if (frames.getType() == Value::Type::VECTOR) {
                const ValueVector& list = frames.asValueVector();
                if (!list.empty()) {
                    // The random choice is stored, so a later call shows the same frame. With
                    // three frames the draw is between 0 and 2.
                    if (animationIndex == -1) {
                        animationIndex = GVUtils::randomInt(0, static_cast<int>(list.size()) - 1);
                    }
                    // An index from the record may not fit the list. The current frame is then
                    // kept and the mismatch logged.
                    if (animationIndex >= 0 && animationIndex < static_cast<int>(list.size())) {
                        setSpriteFrame(list[animationIndex].asString());
                    } else {
                        engine::log("Bullet %s: index_animation %d is past its %zu frames",
                                    getName().c_str(), animationIndex, list.size());
                    }
                }
            } else {
                setSpriteFrame(frames.asString());
            }
        }
        startTravelSound();
        return;
    }
    const std::string name = has(data, "animation_travel") ? stringAt(data, "animation_travel")
                                                            : std::string("travel");
    engine::Action* travel = hasAnimation(name) ? createAnimateAction(name) : nullptr;
    if (auto* interval = dynamic_cast<engine::ActionInterval*>(travel)) {
        // `destroy_after_anim` is tested first and so wins over `simple_animation`: the animation
        // plays once and its end removes the bullet. The simple form also plays once but leaves
        // the removal to others. Otherwise the animation repeats until it is stopped.
        if (boolAt(data, "destroy_after_anim", false)) {
            runAction(engine::Sequence::create(interval,
                                               engine::CallFunc::create([this] { removeBullet(); })));
        } else if (boolAt(data, "simple_animation", false)) {
            runAction(interval);
        } else {
            engine::Action* loop = engine::RepeatForever::create(interval);
            loop->setTag(kTravelActionTag);
            runAction(loop);
        }
    }
    startTravelSound();
}

void GVBullet::startTravelSound() {
    // A kept id means the sound is already running, for example when an idle bullet fell back to
    // the travel animation and is launched later.
    if (travelSoundId >= 0 || travelSound.empty()) return;
    // The loop flag serves as `keepId`: the id is remembered for a looping sound, so that
    // `cleanup` can stop it, while a one-shot is left to end by itself.
    playSound(travelSound, travelSoundLoop);
}

// Loads the timers from the block that fits the current state. `launch` calls it again so that a
// bullet moves from its idle particles to its flight particles with fresh timers. A missing block
// switches the trail off.
void GVBullet::createParticles() {
    const char* key = idle && has(data, "particle_on_idle") ? "particle_on_idle" : "particle";
    if (!has(data, key)) {
        particlesOn = false;
        return;
    }
    const ValueMap block = mapAt(data, key);
    particlesOn = true;
    particleCooldown = floatAt(block, "cooldown");
    particleDelay = floatAt(block, "delay");
    particleZ = intAt(block, "z");
    swapDelay = floatAt(block, "delay_swap");
    intercalate = boolAt(block, "has_intercalate", false);
    swapNext = false;
}

float GVBullet::getParticleAngle(const ValueMap& block) {
    return boolAt(block, "rotate_towards_target", false) ? getAngleToDestination() : getRotation();
}

void GVBullet::createParticleObject(const ValueMap& block) {
    if (!isVisible()) return;
    if (particlesOn) {
        // Counts down to the next particle. With a cooldown of 0.1 and steps of 0.04 the delay
        // runs 0.06, 0.02, -0.02, so a particle appears on every third step.
        particleDelay -= stepTime;
        if (swapDelay > 0.0f) swapDelay -= stepTime;
        if (particleDelay > 0.0f) return;
        ValueMap object = mapAt(block, "object");
        if (has(block, "object_swap")) {
            // Without intercalation the swap object takes over for good once `delay_swap` has run
            // out. With it the two objects alternate, beginning with the normal one.
            if (!intercalate) {
                if (swapDelay <= 0.0f) object = mapAt(block, "object_swap");
            } else if (swapNext) {
                object = mapAt(block, "object_swap");
                swapNext = false;
            } else {
                swapNext = true;
            }
        }
        // Points against the direction of travel, so a positive `offset` places the particle
        // behind the bullet.
        Vec2 away = -getTravelDirection();
        away.normalize();
        const Vec2 at = getPosition() + away * floatAt(block, "offset");
        const float angle = boolAt(block, "random_rotated", false) ? GVUtils::randomUnit() * 100.0f
                                                                   : getParticleAngle(block);
        // An idle bullet's particles stay with it where its shooter shows it.
        spawnColorGradedObject(particleZ, object, idle ? getParent() : nullptr, at, angle);
        // Set rather than added to, so time beyond the delay is not carried into the next
        // interval.
        particleDelay = particleCooldown;
    }
    // Makes a single particle and then stops. The early return above keeps the trail on until the
    // delay has passed and that particle has been spawned.
    if (boolAt(block, "is_init_particle", false)) particlesOn = false;
}

void GVBullet::spawnPop(const ValueMap& definition) {
    ValueMap resolved = definition;
    resolved = GameSettings::getInstance()->resolveDefinition(resolved, 1);
    GVUtils::spawnCommonObjectWithChance(resolved, getPosition(), 0.1f);
}

void GVBullet::setLevel(int newLevel) {
    if (newLevel == level) return;
    level = newLevel;
    // Has to run before `readDamageConfig` and the animations, which take the values of the new
    // level from `data`.
    configure(data);
    readDamageConfig();
    if (has(data, "animations") && data["animations"].getType() == Value::Type::MAP) {
        const ValueMap& animations = data["animations"].asValueMap();
        if (has(animations, "animations_file") || has(animations, "exoskeleton_key")) {
            initAnimations(animations);
        }
    }
    // The loop still running was built from the previous level's animations. After a launch the
    // pointer is null and this step is skipped.
    if (idleAction) {
        stopAction(idleAction);
        idleAction = nullptr;
        runIdleAnimation();
    }
}

void GVBullet::removeBullet() {
    // Cleared before anything else, so that code still working through a list of hits can see that
    // the bullet has ended.
    initialised = false;
    if (notifyZeroing) {
        if (GVStage* scene = GVStage::current()) scene->forgetObject(this);
    }
    if (getParent()) {
        removeFromParentAndCleanup(true);
    } else {
        // Never parented (or already detached): nothing else would clean
        // it up and drop the scene's reference.
        cleanup();
    }
}

void GVBullet::cleanup() {
    GVGameObject::cleanup();
    // Stopping the sound here covers the removal through a parent as well as the direct call in
    // `removeBullet`.
    stopTravelSound();
    // The scene's list held a reference: keep the bullet alive until this
    // call returns.
    retain();
    if (GVStage* scene = GVStage::current()) scene->removeGameObject(this);
    // Balances the retain, but the bullet is freed when the pool drains, after callers such as
    // `removeBullet` have returned.
    autorelease();
}

void GVBullet::forgetObject(GVGameObject* object) {
    GVGameObject::forgetObject(object);
    // The shooter, the aim and the hits are all followed through handles.
    if (object == nullptr || !object->hasLiveHandles()) return;
    if (shooter.is(object)) shooter.reset();
    // The target record stays with the bullet; just its link to the object is cut.
    if (target) target->clearIfObject(object);
    for (size_t index = 0; index < hitTargets.size();) {
        const GVGameObject* followed = hitTargets[index]->getObject();
        if (followed != nullptr && followed == object) {
            // Erasing moves the next entry into this index, so the index does not advance.
            hitTargets.eraseAt(index);
        } else {
            ++index;
        }
    }
}

// The new record is retained before the old one is released, and setting the same record again
// changes nothing. Null simply drops the current target.
void GVBullet::setTarget(GVTarget* aim) {
    if (aim == target) return;
    if (aim) aim->retain();
    if (target) target->release();
    target = aim;
}

// Works from the record alone, before a bullet exists. For "parabole" a `t1` of 60 and a `step` of
// 120 give 0.5, and a zero step gives 0 instead of a division by zero. For "from_sky" the record's
// own duration and that of its nested projectile are added. Other types give 0.
float GVBullet::getFlightTime(const ValueMap& record) {
    const std::string type = stringAt(record, "type");
    if (type == "parabole") {
        const float speed = floatAt(record, "step");
        return speed != 0.0f ? floatAt(record, "t1") / speed : 0.0f;
    }
    if (type == "from_sky") {
        return floatAt(record, "move_duration") +
               floatAt(mapAt(record, "proyectile"), "move_duration");
    }
    return 0.0f;
}

void GVBullet::playSound(const std::string& name, bool keepId) {
    if (name.empty()) return;
    // Uses the sound engine if it exists and does not create one just to play a sound.
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated();
    if (sound == nullptr) return;
    const int id = sound->playSound(name);
    if (keepId) travelSoundId = id;
}

void GVBullet::stopTravelSound() {
    if (travelSoundId >= 0) {
        if (GVGameSoundEngine* sound = GVGameSoundEngine::getInstanceIfCreated()) {
            sound->stopSound(travelSoundId);
        }
    }
    // Reset even when there is no sound engine, so a second call does nothing and
    // `startTravelSound` may start the sound again.
    travelSoundId = -1;
}

bool GVBullet::initWithBounce(const ValueMap& record, GVTarget* aim, GVGameObject* shooterObject,
                              int bulletLevel, int count, const std::vector<GVTarget*>& chain,
                              float x, float y) {
    // `init` is virtual, so the derived class's own version runs here. The chain and the count are
    // set afterwards, and code called from `init` does not see them yet.
    if (!init(record, aim, shooterObject, bulletLevel, x, y)) return false;
    hitTargets = GVRetainedList<GVTarget>(chain);
    bounceCount = count;
    return true;
}
