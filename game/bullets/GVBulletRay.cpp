/*
 * Lays a sprite along the line from its own position to an aim point and applies its effect step
 * by step. init sets the first length and angle; runStartAnimation reads the damage or healing
 * mode from the record, then schedules startEffects and stopBullet. After that each update
 * re-aims, rescales by the change in length, moves the attached objects and calls hit, which deals
 * an area blow or hands over to tickUnit. The flag started opens that path and finished closes it,
 * so a ray can be visible without doing harm. Aim and stretch share destination, destinationOffset
 * and rayVector.
 */
#include "game/bullets/GVBulletRay.h"

#include <cmath>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/SaturatingCast.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/bullets/GVHealingCredit.h"
#include "game/bullets/GVBulletServices.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVFadeActions.h"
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
// Handed to the target's update just before its position is read for aiming or for placing hit
// objects.
constexpr float kAimLookAhead = 0.7f;
// The first tick of a ray over time comes at once.
constexpr float kFirstTickSlack = 0.1f;
constexpr float kAttachedFade = 0.2f;

// A missing key, or one that is not a map, gives a zero offset, because mapAt then returns an
// empty map and floatAt falls back to 0.
Vec2 offsetOf(const ValueMap& record, const char* key) {
    const ValueMap offset = mapAt(record, key);
    return Vec2(floatAt(offset, "x"), floatAt(offset, "y"));
}

// The modifier record (or every record of a list) carries the stats data.
void copyStats(Value& modifier, const ValueMap& stats) {
    // With no stats the modifier stays as it is; otherwise an existing "stats_data" entry is
    // overwritten. Values that are neither a map nor a list, and list entries that are not maps,
    // are passed over.
    if (stats.empty()) return;
    if (modifier.getType() == Value::Type::MAP) {
        modifier.asValueMap()["stats_data"] = stats;
    } else if (modifier.getType() == Value::Type::VECTOR) {
        for (Value& entry : modifier.asValueVector()) {
            if (entry.getType() == Value::Type::MAP) entry.asValueMap()["stats_data"] = stats;
        }
    }
}

// A single value counts as one entry. tickUnit upgrades only while upgradeCount, which starts at
// 1, is below this count, so a single multiplier never upgrades and a list of three stops at 3.
int entryCount(const Value& value) {
    return value.getType() == Value::Type::VECTOR ? static_cast<int>(value.asValueVector().size())
                                                  : 1;
}
}  // namespace

Vec2 GVBulletRay::aimPoint() const {
    // Callers add destinationOffset to the result, so it is taken off here and the ray keeps its
    // last end point once the target is gone. With destination (100, 50) and offset (0, 10) this
    // returns (100, 40), and the caller is back at (100, 50).
    if (target == nullptr) return destination - destinationOffset;
    // A floor ray aims at the target's position instead of its hit position, except that
    // "use_hit_pos_flying_unit" brings the hit position back for flying targets.
    if (boolAt(data, "towards_floor", false)) {
        if (target->isFlying() && boolAt(data, "use_hit_pos_flying_unit", false)) {
            return target->getHitPosition();
        }
        return target->getPosition();
    }
    return target->getHitPosition();
}

void GVBulletRay::runStartAnimation() {
    GVBullet::runStartAnimation();
    liveForever = boolAt(data, "live_forever", false);
    damageOnFirstHit = boolAt(data, "damage_on_first_hit", false);
    damageOverTime = boolAt(data, "damage_over_time", false);
    healOverTime = boolAt(data, "heal_over_time", false);
    const float hitTime = floatAt(data, "hit_time");
    // With "damage_on_first_hit" the interval and timer both stay 0, so the first tick is due at
    // once and deals the full, undivided damage.
    if (!damageOnFirstHit) {
        if (damageOverTime || healOverTime) {
            tickInterval = floatAt(data, "tick_time");
            // The timer starts above the interval so the first tick does not wait; tickUnit resets
            // it to 0 afterwards.
            tickTimer = tickInterval + kFirstTickSlack;
            upgradeTicks = intAt(data, "upgrade_ticks");
            if (has(data, "tick_multiplier")) {
                tickMultiplier = GVUtils::getFloatForLevel(upgradeCount, data["tick_multiplier"]);
                multiplierEntries = entryCount(data["tick_multiplier"]);
            }
            if (healOverTime) {
                // A percentage wins over fixed points when the record holds both. Both are read
                // for the bullet's level, while the tick multiplier above is read for
                // upgradeCount.
                if (has(data, "heal_percentage")) {
                    healPercentage = GVUtils::getFloatForLevel(level, data["heal_percentage"]);
                } else if (has(data, "heal_points")) {
                    healPoints = GVUtils::getIntForLevel(level, data["heal_points"]);
                }
            }
        } else {
            const int ticks = intAt(data, "damage_times", kDefaultTicks);
            // Zero or negative "damage_times" counts as one tick, which keeps the divisions below
            // valid.
            const int n = ticks > 0 ? ticks : 1;
            // A plain ray spreads its damage over the time left after the hit time. Duration 1.0,
            // hit time 0.25 and 3 ticks give an interval of 0.25 and a third of the damage each.
            // The timer starts equal to the interval, so the first tick is due at once.
            tickInterval = tickTimer = (floatAt(data, "duration") - hitTime) / static_cast<float>(n);
            damageMin /= n;
            damageMax /= n;
        }
    }
    // Rolled once for the whole ray, and before startEffects, which may run right below and reads
    // the result.
    instakillRolled = rollInstakill();
    // Until this delay ends, started is false and hit deals nothing.
    if (hitTime > 0.0f) {
        runAction(engine::Sequence::create(engine::DelayTime::create(hitTime),
                                           engine::CallFunc::create([this] { startEffects(); })));
    } else {
        startEffects();
    }
    // The duration counts from here, so it includes the hit time. A ray that lives forever or has
    // "destroy_after_anim" gets no timed stop from this method.
    if (!liveForever && !boolAt(data, "destroy_after_anim", false)) {
        runAction(engine::Sequence::create(engine::DelayTime::create(floatAt(data, "duration")),
                                           engine::CallFunc::create([this] { stopBullet(); })));
    }
}

void GVBulletRay::startEffects() {
    // Set before the early return, since ticks must start even when there is no modifier to apply.
    started = true;
    if (instakillRolled || target == nullptr || !target->isTargetAlive() || !has(data, "modifier")) {
        return;
    }
    Value modifier = data["modifier"];
    copyStats(modifier, customData);
    GVModifierFactory::getInstance()->applyModifiers(target->getObject(), modifier, level, 0, 2,
                                                     nullptr);
}

bool GVBulletRay::init(const ValueMap& record, GVTarget* aim, GVGameObject* from, int bulletLevel,
                       float x, float y) {
    if (!GVBullet::init(record, aim, from, bulletLevel, x, y)) return false;
    destinationOffset = offsetOf(data, "destination_offset");
    // The anchor sits at the middle of the left edge, so scaling in x lengthens the ray away from
    // its root and rotation turns it about that root.
    setAnchorPoint(Vec2(0.0f, 0.5f));
    // Must be set before the scale and the rotation, as the length and getAngleToDestination are
    // both taken from it.
    rayVector = aimPoint() + destinationOffset - getPosition();
    if (!boolAt(data, "fixed_length", false)) {
        const float width = floatAt(data, "fixed_content_width", getContentSize().width);
        // Scales the sprite so that its width covers the ray: length 300 over a content width of
        // 100 at scale 1 gives 3. "fixed_content_width" replaces the sprite's own width, and a
        // width of 0 leaves the scale alone instead of dividing by it.
        if (width > 0.0f) setScaleX(rayVector.length() * getScaleX() / width);
    }
    updateRotation();
    destination = aimPoint() + destinationOffset;
    if (has(data, "originFx")) {
        ValueMap definition = mapAt(data, "originFx");
        const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(definition, level);
        const Vec2 root = GVUtils::getAnchorInPoints(this);
        if (GVGameObject* effect = ::makeCommonObject(
                resolved, root, nullptr, nullptr)) {
            // The effect is a child of the ray and would turn with it, so the opposite rotation
            // makes it start upright.
            effect->setRotation(-getRotation());
            addChild(effect);
            originEffect = effect;
        }
    }
    return true;
}

void GVBulletRay::updateDestination() {
    // Without a target the last destination stands.
    if (target == nullptr) return;
    target->update(kAimLookAhead);
    destination = aimPoint() + destinationOffset;
}

float GVBulletRay::getAngleToDestination() {
    // The sign is flipped because atan2 grows counter-clockwise: a ray pointing straight up, (0,
    // 1), gives -90.
    return -std::atan2(rayVector.y, rayVector.x) * kDegreesPerRadian;
}

void GVBulletRay::runTravelAnimation() {
    GVBullet::runTravelAnimation();
    // Replaying the travel animation must not place a second set of objects while the ray still
    // carries some. Only those marked "controlled_by_projectile" are in this list.
    if (attached.empty()) placeHitObjects();
}

void GVBulletRay::placeHitObjects() {
    if (!has(data, "hit") || target == nullptr) return;
    // Once an area ray has shown its first effects, "hit_first_time" keeps further hit objects
    // from being placed.
    if (boolAt(data, "hit_first_time", false) && !firstEffectsPending) return;
    target->update(kAimLookAhead);
    std::vector<ValueMap> definitions;
    const Value& hits = data["hit"];
    // "hit" may be one definition or a list of them; list entries that are not maps are dropped.
    if (hits.getType() == Value::Type::MAP) {
        definitions.push_back(hits.asValueMap());
    } else if (hits.getType() == Value::Type::VECTOR) {
        for (const Value& entry : hits.asValueVector()) {
            if (entry.getType() == Value::Type::MAP) definitions.push_back(entry.asValueMap());
        }
    }
    for (ValueMap& definition : definitions) {
        Vec2 at = target->getHitPosition();
        if (boolAt(definition, "use_position_floor", false)) {
            at = target->getPosition();
        } else if (boolAt(definition, "use_position_center_floor", false)) {
            at = target->getPathCenterPosition();
        }
        const ValueMap resolved = GameSettings::getInstance()->resolveDefinition(definition, level);
        GVGameObject* object =
            ::makeCommonObject(resolved, at, nullptr, nullptr);
        const std::string layerName = stringAt(definition, "layer");
        engine::Node* layer = GVUtils::getLayerByName(layerName);
        // An object that could not be made, or whose layer is not found, is skipped and the
        // remaining definitions still run.
        if (object == nullptr || layer == nullptr) continue;
        applyColourGrading(object);
        layer->addChild(object, 1);
        if ((layerName.empty() || layerName == "entities") && !has(definition, "y_position_adjust")) {
            // Places the object one unit above the target's hit height: height 20 and hit height
            // 15 give 36. A record with "y_position_adjust" keeps its own height.
            object->setHeight(target->getHeight() + target->getHitHeight() + 1.0f);
        }
        if (boolAt(definition, "controlled_by_projectile", false)) attached.emplace_back(object);
    }
}

void GVBulletRay::update(float dt) {
    if (!initialised) return;
    GVBullet::update(dt);
    if (boolAt(data, "update_rotation", true)) {
        updateDestination();
        const Vec2 now = aimPoint() + destinationOffset - getPosition();
        if (!boolAt(data, "fixed_length", false) && rayVector.length() > 0.0f) {
            // Multiplies by the ratio of new to old length, which keeps the scale chosen in init
            // without needing the width again: from 200 to 250, a scale of 2 becomes 2.5. An old
            // length of 0 is skipped, as it would divide by zero.
            setScaleX(getScaleX() * now.length() / rayVector.length());
        }
        // Replaced only after the rescale, which needs the old length, and before the rotation,
        // which needs the new direction.
        rayVector = now;
        updateRotation();
    }
    if (target) {
        const bool floor = boolAt(data, "towards_floor", false);
        for (const GVWeak<GVGameObject>& entry : attached) {
            if (GVGameObject* object = entry.get()) {
                const Vec2 base = floor ? target->getPosition() : target->getHitPosition();
                // Attached objects sit in a layer and not under the ray, so they have to be moved
                // by hand. The offset comes from each object's own data.
                object->setPosition(base + offsetOf(object->getData(), "offset"));
            }
        }
    }
    // Holds a reference during hit, whose effects and callbacks could otherwise release the bullet
    // while its method is still running.
    retain();
    hit();
    release();
}

void GVBulletRay::hit() {
    GVUnit* unit = target ? target->getObject() : nullptr;
    if (started && !finished && target && target->isTargetAlive() && unit) {
        // An area ray does not use the tick timer: each call that gets here deals a blow, until
        // "damage_first_time" sets finished after the first.
        if (boolAt(data, "area_ray", false)) {
            Value areaModifier = has(data, "modifier_on_area") ? data["modifier_on_area"] : Value();
            copyStats(areaModifier, customData);
            const auto& area = GVBulletServices::get().damageUnitsInArea;
            if (area) {
                GVBulletServices::Area blow;
                // The scaled radius is rounded down: factor 1.5 and area 25 give 37.
                blow.radius = engine::truncateSaturating<int>(std::floor(areaFactor * static_cast<float>(damageArea)));
                blow.damageMin = damageMin;
                blow.damageMax = damageMax;
                blow.damageType = damageType;
                blow.army = target->getArmy();
                blow.explodeUnits = boolAt(data, "explode_units", true);
                blow.modifier = areaModifier;
                blow.centre = destination;
                blow.penetration = 0.0f;
                blow.armorPiercing = ignoreArmorPoints;
                blow.callback = [this](GVUnit* u, int d) { onDamageDealt(u, d); };
                blow.level = level;
                blow.source = shooter.get();
                area(blow);
            } else {
                GVBulletServices::reportMissing("area damage");
            }
            // Without "hit_first_time" the effects play with every blow; with it, only with the
            // first.
            if (!boolAt(data, "hit_first_time", false) || firstEffectsPending) {
                firstEffectsPending = false;
                playHitEffects(false);
                if (!isTargetFlying()) spawnHitObjects();
            }
            if (boolAt(data, "damage_first_time", false)) finished = true;
        } else {
            tickUnit(unit);
        }
    }
    if (!firstContactDone) {
        firstContactDone = true;
        if (!isTargetFlying()) spawnHitObjects();
    }
}

void GVBulletRay::tickUnit(GVUnit* unit) {
    const GVBulletServices& services = GVBulletServices::get();
    // Comes before the timer check, so a bounce does not wait for a tick. With the delay key,
    // stopBullet schedules it instead.
    if (!has(data, "bounce_after_out_anim_with_delay")) spawnBounce();
    if (instakillRolled) {
        if (boolAt(data, "instakill_not_use_death_anim", false)) {
            unit->instakill(false, false, nullptr);
        } else if (services.dieWithDeathConfig) {
            const std::string death = has(data, "instakill_effect") ? stringAt(data, "instakill_effect")
                                                                    : std::string("fx_unit_explode");
            services.dieWithDeathConfig(unit, death, nullptr);
        } else {
            GVBulletServices::reportMissing("instant kill");
        }
        // An instant kill replaces ordinary damage and healing altogether.
        return;
    }
    // Nothing to deal or heal. Rays with "damage_on_first_hit" end up here after their one tick,
    // because the last line of this method zeroes their damage.
    if (damageMin == 0 && damageMax == 0 && healPercentage == 0.0f && healPoints == 0) return;
    // The call that fills the timer still returns, and the next one ticks. With interval 0.25 and
    // steps of 0.125, a tick is followed by two waiting calls and then the next tick.
    if (tickTimer < tickInterval) {
        tickTimer += stepTime;
        return;
    }
    tickTimer = 0.0f;
    // Healing wins over damage and returns early, so healing rays never reach the upgrade code
    // below. A percentage is a fraction of maximum health: 0.25 of 200 heals 50.
    if (healPercentage != 0.0f || healPoints != 0) {
        const int amount =
            healPercentage != 0.0f
                ? engine::truncateSaturating<int>(std::floor(healPercentage * static_cast<float>(unit->getMaxHealth())))
                : healPoints;
        unit->heal(amount);
        // A healer summoned for a while may live only until it has healed enough.
        creditHealing(shooter.get(), amount);
        return;
    }
    // The multiplier scales both ends of the range before the roll: 1.5 with damage 10 to 20 rolls
    // between 15 and 30, rounded down.
    const int amount = engine::truncateSaturating<int>(std::floor(GVUtils::randomFloat(
        tickMultiplier * static_cast<float>(damageMin), tickMultiplier * static_cast<float>(damageMax))));
    if (services.receiveDamage) {
        services.receiveDamage(unit, amount, damageType, ignoreArmorPoints,
                               [this](GVUnit* u, int d) { onDamageDealt(u, d); }, shooter.get(),
                               penetration);
    } else {
        GVBulletServices::reportMissing("unit damage");
    }
    // Spreads the modifier around the destination alongside the tick; the damage fields of this
    // blow are left at their defaults.
    if (has(data, "modifiers_area") && services.damageUnitsInArea) {
        GVBulletServices::Area blow;
        blow.radius = intAt(data, "modifiers_area");
        blow.army = target->getArmy();
        blow.explodeUnits = false;
        blow.modifier = has(data, "modifier") ? data["modifier"] : Value();
        blow.centre = destination;
        blow.level = 1;
        services.damageUnitsInArea(blow);
    }
    if (upgradeTicks > 0 && upgradeCount < multiplierEntries) {
        // With "upgrade_ticks" 4, the fourth damage tick raises upgradeCount from 1 to 2 and the
        // count starts over.
        if (++tickCounter >= upgradeTicks) {
            tickCounter = 0;
            ++upgradeCount;
            if (has(data, "upgrade_tick_travel_animations")) {
                const Value& names = data["upgrade_tick_travel_animations"];
                if (names.getType() == Value::Type::VECTOR &&
                    upgradeCount - 2 < static_cast<int>(names.asValueVector().size())) {
                    // upgradeCount is at least 2 here, so the first upgrade takes entry 0. The
                    // base method is called directly to change the animation without placing hit
                    // objects again.
                    data["animation_travel"] = names.asValueVector()[upgradeCount - 2];
                    GVBullet::runTravelAnimation();
                }
            }
            if (has(originalData, "tick_multiplier")) {
                tickMultiplier = GVUtils::getFloatForLevel(upgradeCount, originalData.at("tick_multiplier"));
            }
        }
    }
    // hit lets only living targets through, so a target that is dead here died during this call.
    if (target && !target->isTargetAlive() && has(data, "object_on_death")) {
        spawnHitEffect(mapAt(data, "object_on_death"), false);
    }
    if (damageOnFirstHit) damageMin = damageMax = 0;
}

void GVBulletRay::stopBullet() {
    if (GVGameObject* effect = originEffect.get()) effect->removeFromParent();
    const bool outAnimation = has(data, "animation_out");
    if (!outAnimation && !has(data, "fade_out_animation")) {
        removeBullet();
        return;
    }
    stopTravelSound();
    playSound(outSound, false);
    // Stops further damage while the ray is still visible during its out animation or fade.
    finished = true;
    if (outAnimation) {
        // Must come before the out animation and the delayed bounce are started, or it would
        // cancel them too.
        stopAllActions();
        auto* out = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction(stringAt(data, "animation_out")));
        if (out) {
            runAction(engine::Sequence::create(out, engine::CallFunc::create([this] { removeBullet(); })));
        } else {
            removeBullet();
            return;
        }
    } else {
        // A linked node, when there is one, runs the sequence, and TargetedAction keeps the fade
        // itself on the ray.
        engine::Node* runner = getLinkedNode() ? getLinkedNode() : this;
        runner->runAction(engine::Sequence::create(
            engine::TargetedAction::create(this, GVFadeOut::create(floatAt(data, "fade_out_animation"))),
            engine::CallFunc::create([this] { removeBullet(); })));
    }
    if (has(data, "bounce_after_out_anim_with_delay")) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(floatAt(data, "bounce_after_out_anim_with_delay")),
            engine::CallFunc::create([this] { spawnBounce(); })));
    }
    for (const GVWeak<GVGameObject>& entry : attached) {
        if (GVGameObject* object = entry.get()) object->runAction(GVFadeOut::create(kAttachedFade));
    }
}

void GVBulletRay::setLevel(int newLevel) { setLevel(newLevel, ValueMap{}); }

void GVBulletRay::setLevel(int newLevel, const ValueMap& options) {
    // The same level changes nothing, even when options are given.
    if (newLevel == level) return;
    GVBullet::setLevel(newLevel);
    stopAllActions();
    // Calls the base version so that a level change does not place new hit objects.
    GVBullet::runTravelAnimation();
    if (options.empty()) return;
    const std::string animation = stringAt(options, "hit_animation");
    for (const GVWeak<GVGameObject>& entry : attached) {
        GVGameObject* object = entry.get();
        if (object == nullptr) continue;
        object->stopAllActions();
        if (auto* animate = dynamic_cast<engine::ActionInterval*>(object->createAnimateAction(animation))) {
            object->runAction(engine::RepeatForever::create(animate));
        }
    }
}

bool GVBulletRay::canBounceTo(GVUnit* unit) {
    if (unit == nullptr || unit->isDead()) return false;
    if (target && unit == target->getObject()) return false;
    if (!bounceFlying && unit->isFlying()) return false;
    const ValueMap bounce = mapAt(data, "bounce");
    Vec2 from = getPosition();
    // The bounce range is measured from the ray's root by default; its end point or the target
    // unit's position can replace that, and the end point wins if both are set.
    if (boolAt(bounce, "use_destintation_for_bounce", false)) {
        from = destination;
    } else if (boolAt(bounce, "use_target_position", false) && target && target->getObject()) {
        from = target->getObject()->getPosition();
    }
    if (!GVUtils::isInsideRange(from, unit->getPosition(), static_cast<float>(bounceRangeMin),
                                static_cast<float>(bounceRangeMax), Vec2::ZERO)) {
        return false;
    }
    // A unit already in hitTargets is refused, so a chain of bounces does not return to it.
    for (GVTarget* hitTarget : hitTargets) {
        if (hitTarget->getObject() == unit) return false;
    }
    return true;
}

void GVBulletRay::removeBullet() {
    // These objects belong to layers and would stay behind if only the ray were removed.
    // References to objects already gone read as null and are skipped.
    for (const GVWeak<GVGameObject>& entry : attached) {
        if (GVGameObject* object = entry.get()) object->removeFromParent();
    }
    attached.clear();
    GVBullet::removeBullet();
}
