/*
 * Runs a bullet's flight as engine actions queued in init(): an optional wait behind a shadow, a
 * move to an end point, then a call to hit(). The end point is fixed there, so changing
 * destination later does not bend the flight, though straightHit() still reads it for the blast.
 * straightHit() deals damage through the service callbacks, plays the effects and removes the
 * bullet. The second class sends its bullet up out of the window and, in hit(), drops a new one on
 * the stored groundPoint.
 */
#include "game/bullets/GVBulletPointToPoint.h"

#include <cmath>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/SaturatingCast.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/bullets/GVBulletServices.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/uikit/GVFadeActions.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using namespace gv_bullet_record;

namespace {
constexpr float kPi = 3.14159265f;
// The sky point lies this far above the top of the window.
constexpr float kAboveWindow = 50.0f;

float windowHeight() { return engine::Director::getInstance()->getWinSize().height; }
}  // namespace

bool GVBulletPointToPoint::init(const ValueMap& record, GVTarget* aim, GVGameObject* from,
                                int bulletLevel, float x, float y) {
    if (!GVBullet::init(record, aim, from, bulletLevel, x, y)) return false;
    keptHeight = 0.0f;
    moveDuration = floatAt(data, "move_duration");
    // Measures to destination as it stands after the base init, because updateDestination() below
    // already needs moveDuration for its prediction. 300 units at speed 600 take 0.5 s; a speed of
    // 0 gives a move of no duration.
    if (boolAt(data, "move_duration_depend_distance", false)) {
        const float speed = floatAt(data, "move_duration_speed");
        moveDuration = speed > 0.0f ? getPosition().distance(destination) / speed : 0.0f;
    }
    updateDestination();
    updateRotation();
    setOpacity(0);

    std::vector<engine::FiniteTimeAction*> steps;
    const std::string shadowFrame = stringAt(data, "shadow_sprite");
    if (!shadowFrame.empty()) {
        engine::Sprite* shadow = engine::Sprite::createWithSpriteFrameName(shadowFrame);
        engine::Node* decals = GVUtils::getLayerByName("decals");
        if (shadow && decals) {
            shadow->setOpacity(80);
            shadow->setPosition(target ? target->getPosition() : destination);
            shadow->setScale(floatAt(data, "shadow_scale_start", 0.1f));
            // The shadow belongs to the decals layer, not to the bullet, so it needs its own
            // RemoveSelf to leave.
            decals->addChild(shadow);
            shadow->runAction(engine::Sequence::create(
                engine::FadeIn::create(floatAt(data, "shadow_fadein")),
                engine::DelayTime::create(moveDuration), engine::RemoveSelf::create()));
            shadow->runAction(engine::ScaleTo::create(floatAt(data, "shadow_scale_time"),
                                                      floatAt(data, "shadow_scale_end", 0.6f)));
        }
        // The wait applies even if the shadow could not be made; naming a frame is enough.
        steps.push_back(engine::DelayTime::create(floatAt(data, "shadow_delay")));
    }

    Vec2 end = destination;
    if (has(data, "distance_to_target_dissapear")) {
        const float shortBy = floatAt(data, "distance_to_target_dissapear");
        const float distance = getPosition().distance(destination);
        // Ends the move early: 200 away with a setting of 30 stops after 170. A bullet already
        // within that distance flies all the way.
        if (distance > shortBy) {
            Vec2 along = destination - getPosition();
            along.normalize();
            end = destination - along * shortBy;
        }
    }
    engine::ActionInterval* move = engine::MoveTo::create(moveDuration, end);
    // If a record has both keys, ease_in wins.
    if (has(data, "ease_in")) {
        move = engine::EaseIn::create(move, floatAt(data, "ease_in"));
    } else if (has(data, "ease_out")) {
        move = engine::EaseOut::create(move, floatAt(data, "ease_out"));
    }
    steps.push_back(move);
    // hit() is virtual, so for the sky bullet the same sequence ends in its drop.
    steps.push_back(engine::CallFunc::create([this] { hit(); }));
    runAction(engine::Sequence::create(steps));
    runAction(GVFadeIn::create(floatAt(data, "fadein")));
    if (has(data, "particle_duration")) {
        // Runs beside the flight sequence, so this time includes any shadow delay.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(floatAt(data, "particle_duration")),
            engine::CallFunc::create([this] { particlesOn = false; })));
    }
    return true;
}

void GVBulletPointToPoint::update(float dt) {
    GVBullet::update(dt);
    if (rotationType == 2) updateRotation();
    if (particlesOn) createParticleObject(mapAt(data, "particle"));
}

void GVBulletPointToPoint::updateDestination() {
    if (target == nullptr) return;
    target->update(moveDuration);
    if (!boolAt(data, "predict_destination", false)) {
        destination = target->getHitPosition();
        if (isFlippedX()) destination.y += getContentSize().width;
        return;
    }
    const Vec2 predicted = target->getCachedPredictedPosition();
    if (target->isFlying()) {
        // straightHit() takes keptHeight off again to put the blast at ground level: a predicted
        // point of (200, 100) and a hit height of 40 give destination (200, 140) and centre (200,
        // 100). With use_height_on_area_damage it stays 0 and the centre is (200, 140).
        if (!boolAt(data, "use_height_on_area_damage", false)) keptHeight = target->getHitHeight();
        destination = predicted + Vec2(0.0f, target->getHitHeight());
    } else {
        destination = predicted;
    }
}

// Only forwards, so that a subclass can replace hit() and still call straightHit().
void GVBulletPointToPoint::hit() { straightHit(); }

void GVBulletPointToPoint::straightHit() {
    // Held until the release() at the end, since members are still used after the damage calls and
    // the callbacks below capture this.
    retain();
    const GVBulletServices& services = GVBulletServices::get();
    bool landed = false;
    if (!towardsUnit) {
        if (damageMin != 0 || damageMax != 0) {
            if (services.damageUnitsInArea) {
                GVBulletServices::Area blow;
                // Rounds down: a factor of 1.25 on an area of 50 is 62.5 and gives 62.
                blow.radius = engine::truncateSaturating<int>(std::floor(areaFactor * static_cast<float>(damageArea)));
                blow.damageMin = damageMin;
                blow.damageMax = damageMax;
                blow.damageType = damageType;
                GVGameObject* from = shooter.get();
                GVStage* scene = GVStage::current();
                // Without a target the blast is aimed at the army opposing the shooter's; with no
                // stage or shooter either, the army keeps its initial value.
                if (target) {
                    blow.army = target->getArmy();
                } else if (scene && from) {
                    blow.army = scene->getOpposingArmy(from->getArmyType());
                }
                blow.explodeUnits = true;
                // The modifier travels with the blast, so an area bullet whose damage bounds are
                // both 0 applies none.
                blow.modifier = has(data, "modifier") ? data["modifier"] : Value();
                blow.centre = Vec2(destination.x, destination.y - keptHeight);
                blow.penetration = penetration;
                blow.maxCount = -1;
                blow.armorPiercing = 0;
                blow.includeFlying = true;
                blow.callback = [this](GVUnit* unit, int damage) { onDamageDealt(unit, damage); };
                blow.level = 1;
                blow.source = from;
                services.damageUnitsInArea(blow);
            } else {
                GVBulletServices::reportMissing("area damage");
            }
        }
    } else if (target && target->isTargetAlive()) {
        // Reached only with a living target. Otherwise nobody is damaged, but the effects and the
        // removal below still happen.
        GVUnit* unit = target->getObject();
        const auto callback = [this](GVUnit* u, int d) { onDamageDealt(u, d); };
        if (rollInstakill()) {
            if (services.dieWithDeathConfig) {
                services.dieWithDeathConfig(unit, "fx_unit_explode", callback);
            } else {
                GVBulletServices::reportMissing("instant kill");
            }
        }
        if (damageMin != 0 || damageMax != 0) {
            if (services.receiveDamage) {
                // The one place where landed can become true, so playHitEffects() gets false for
                // area blasts.
                landed = services.receiveDamage(unit, GVUtils::randomInt(damageMin, damageMax),
                                                damageType, 0, callback, shooter.get(), 0.0f);
            } else {
                GVBulletServices::reportMissing("unit damage");
            }
        }
        if (armorDamage != 0) {
            if (services.modifyArmor) {
                services.modifyArmor(unit, -armorDamage, armorDamageType, false);
            } else {
                GVBulletServices::reportMissing("armour damage");
            }
        }
        if (has(data, "modifier")) {
            GVModifierFactory::getInstance()->applyModifiers(unit, data["modifier"], level, 0, army,
                                                             nullptr);
        }
    }
    playHitEffects(landed);
    if (!isTargetFlying() || boolAt(data, "add_decal_on_air_target", false)) spawnHitObjects();
    const std::string warned = stringAt(data, "warn_skill");
    if (!warned.empty()) {
        if (GVGameObject* from = shooter.get()) {
            GVSkill* skill = from->getSkill(warned);
            if (skill && services.receiveProyectil) services.receiveProyectil(skill, target);
        }
    }
    removeBullet();
    release();
}

void GVBulletFromSky::updateDestination() {
    GVBulletPointToPoint::updateDestination();
    // Must be saved here, because destination is replaced by the sky point at the end.
    groundPoint = destination;
    if (boolAt(data, "use_randomized_position", false)) {
        float radius = floatAt(data, "randomized_position_radius", 10.0f);
        if (has(data, "randomized_position_radius_min")) {
            radius = GVUtils::randomRange(floatAt(data, "randomized_position_radius_min"),
                                          floatAt(data, "randomized_position_radius_max"));
        }
        // The default of 3 gives 9.42, rounded down to 9.
        const int firstAngle =
            engine::truncateSaturating<int>(std::floor(floatAt(data, "randomized_position_angle_pi", 3.0f) * kPi));
        const std::vector<Vec2> points =
            GVUtils::randomPointsOnArc(1, firstAngle, 6, radius, destination);
        if (!points.empty()) groundPoint = points.front();
    }
    if (has(data, "target_offset")) {
        const ValueMap offset = mapAt(data, "target_offset");
        groundPoint += Vec2(floatAt(offset, "x"), floatAt(offset, "y"));
    }
    // Measured from where the bullet is now: with a window 768 high it aims 818 above. A second
    // call in mid-flight would therefore give a higher point.
    destination = getPosition() + Vec2(floatAt(data, "offset_sky_x"), windowHeight() + kAboveWindow);
}

void GVBulletFromSky::hit() {
    // straightHit() releases its own reference after removing the bullet, so this outer one keeps
    // the object valid up to the last release().
    retain();
    ValueMap dropped = mapAt(data, "proyectile");
    if (boolAt(data, "copy_damage", false)) {
        // All three keys go first, so the dropped bullet's own figures cannot mix with the copied
        // ones, which come either as one value for this level or as a min and max pair. dropped is
        // a copy, so data stays unchanged.
        dropped.erase("damage");
        dropped.erase("damage_min");
        dropped.erase("damage_max");
        if (has(data, "damage")) {
            dropped["damage"] = GVUtils::getIntForLevel(level, data["damage"]);
        } else {
            dropped["damage_min"] = damageMin;
            dropped["damage_max"] = damageMax;
        }
    }
    const Vec2 start(groundPoint.x, groundPoint.y + windowHeight());
    GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
        dropped, start, GVTarget::createWithPosition(groundPoint, false), shooter.get(), level);
    if (bullet) {
        if (GVStage* scene = GVStage::current()) scene->addToTopLayer(bullet, 0);
    }
    // Comes after the drop because it removes this bullet, whose shooter and level the new one
    // takes.
    straightHit();
    release();
}
