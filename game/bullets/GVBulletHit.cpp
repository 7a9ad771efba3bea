// What a bullet does when it arrives: reach or miss its unit, kill it
// outright or damage it, hit an area, apply modifiers, show effects, leave
// decals and bounce on.

#include <cmath>
#include <set>
#include <string>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/bullets/GVBulletRecord.h"
#include "game/bullets/GVBulletServices.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using namespace gv_bullet_record;

// One set of service hooks serves all bullets. A hook may be unconnected, so the code here tests
// each one before calling it.
GVBulletServices& GVBulletServices::get() {
    static GVBulletServices services;
    return services;
}

void GVBulletServices::reportMissing(const char* name) {
    static std::set<std::string> reported;
    // insert reports true only for a name not yet in the set, so each missing service is logged
    // once per run and not on every hit.
    if (reported.insert(name).second) {
        engine::log("Bullets: no %s service is connected; the hit skips it", name);
    }
}

// Loads the damage numbers from the record, then scales the minimum and maximum by the shooter's
// factor and after that by its holder's multiplier. Armour damage and the miss chance are left
// unscaled.
void GVBullet::readDamageConfig() {
    damageType = intAt(data, "damage_type", 3);
    damageArea = intAt(data, "damage_area");
    damageMin = intAt(data, "damage_min");
    damageMax = intAt(data, "damage_max");
    armorDamage = intAt(data, "damage_armor");
    armorDamageType = intAt(data, "damage_armor_type");
    areaFactor = 1.0f;
    ignoreArmorPoints = intAt(data, "ignore_armor_points");
    missChance = floatAt(data, "miss_chance");
    // With no shooter left to ask, the record's numbers stand as they are.
    if (GVGameObject* from = shooter.get()) {
        const float factor = from->getDamageFactor();
        damageMin = engine::truncateSaturating<int>(static_cast<float>(damageMin) * factor);
        damageMax = engine::truncateSaturating<int>(static_cast<float>(damageMax) * factor);
        GVGameObject* holder = from->getHolder();
        const auto& multiplier = GVBulletServices::get().holderDamageMultiplier;
        if (holder && multiplier) {
            const float towerFactor = multiplier(holder);
            // This step rounds where the one before cuts off: a damage of 7 with factor 1.5
            // becomes 10.5 and then 10, and a multiplier of 1.25 makes that 12.5, which rounds to
            // 13.
            damageMin = engine::truncateSaturating<int>(std::round(static_cast<float>(damageMin) * towerFactor));
            damageMax = engine::truncateSaturating<int>(std::round(static_cast<float>(damageMax) * towerFactor));
        }
    }
    // Both penetration values are written only when the record has the key; otherwise the member
    // keeps its earlier value.
    if (has(data, "penetration")) penetration = floatAt(data, "penetration");
    if (has(data, "area_penetration")) areaPenetration = floatAt(data, "area_penetration");
}

// Prepares the rules that spawnBounce and canBounceTo apply later. A record without a "bounce"
// block turns bouncing off and leaves the other bounce fields untouched.
void GVBullet::readBounceConfig() {
    if (!has(data, "bounce")) {
        bounces = false;
        return;
    }
    ValueMap block = mapAt(data, "bounce");
    const ValueMap statsBounce = mapAt(customData, "bounce");
    // The custom stats override the record's limit. The change lands in the local copy of the
    // block, so it has to come before "max" is read below.
    if (has(statsBounce, "bounces_max")) block["max"] = statsBounce.at("bounces_max");
    bounces = true;
    // Without a limit, a chain ends only when the chance roll fails, no target is found or no next
    // bullet can be made.
    hasMaxBounces = has(block, "max");
    if (hasMaxBounces) maxBounces = GVUtils::getIntForLevel(level, block["max"]);
    bounceRangeMax = intAt(block, "range_max");
    bounceRangeMin = intAt(block, "range_min");
    bounceFlying = boolAt(block, "target_flying_units", true);
    // The block supplies the army only when there is no shooter.
    if (!shooter) army = intAt(block, "army");
    if (target) {
        // The aimed target counts as already hit, which keeps a later bounce from choosing it
        // again.
        hitTargets.push_back(target);
    }
    // A missing chance becomes 0, which spawnBounce takes as never bouncing.
    bounceChance = has(block, "chance") ? GVUtils::getFloatForLevel(level, block["chance"]) : 0.0f;
    // The filter captures this bullet, so it may be called only while the bullet is alive.
    bounceFilter = [this](GVUnit* unit) { return canBounceTo(unit); };
}

bool GVBullet::isTargetFlying() const { return target != nullptr && target->isFlying(); }

bool GVBullet::rollMiss() {
    // A chance of exactly 0 returns before any random number is drawn. With 0.25, a roll of 0.2
    // misses and a roll of 0.25 does not.
    if (missChance == 0.0f) return false;
    return GVUtils::randomUnit() < missChance;
}

// Bosses and warlords can never be killed outright, whatever the record says. For other units the
// chance is looked up for the bullet's level, and a record without the key uses 0.
bool GVBullet::rollInstakill() {
    GVUnit* unit = target ? target->getObject() : nullptr;
    if (unit == nullptr || unit->isBoss() || unit->isWarlord()) return false;
    const float chance =
        has(data, "instakill_chance") ? GVUtils::getFloatForLevel(level, data["instakill_chance"])
                                      : 0.0f;
    return GVUtils::randomUnit() < chance;
}

// Packs the bullet's damage settings into one request and leaves finding and damaging the units to
// the area service. When the service is not connected, nothing is damaged.
void GVBullet::damageAreaAt(const Vec2& centre, bool explode, GVUnit* excluded) {
    const auto& area = GVBulletServices::get().damageUnitsInArea;
    if (!area) {
        GVBulletServices::reportMissing("area damage");
        return;
    }
    GVBulletServices::Area blow;
    // The scaled radius is cut to a whole number: an area of 25 with a factor of 1.5 gives 37.
    blow.radius = engine::truncateSaturating<int>(static_cast<float>(damageArea) * areaFactor);
    blow.damageMin = damageMin;
    blow.damageMax = damageMax;
    blow.damageType = damageType;
    // The army is that of the target, not of the shooter; without a target it is 0.
    blow.army = target ? target->getArmy() : 0;
    blow.explodeUnits = explode;
    blow.modifier = has(data, "modifier") ? data["modifier"] : Value();
    blow.centre = centre;
    blow.penetration = areaPenetration;
    blow.maxCount = -1;
    blow.armorPiercing = ignoreArmorPoints;
    // Lets a caller spare one unit, as hit does with the unit the bullet was aimed at; null spares
    // nobody.
    blow.excluded = excluded;
    blow.includeFlying = true;
    // Units damaged by the area go through the same follow-up as a directly hit one: kill reward,
    // pop and modifier removal.
    blow.callback = [this](GVUnit* unit, int damage) { onDamageDealt(unit, damage); };
    blow.level = level;
    blow.source = shooter.get();
    area(blow);
}

// Resolves the arrival in one of two ways. A bullet aimed at a unit checks that it reaches it and
// then either kills it outright or applies damage, armour loss and modifiers; other bullets strike
// the area around the destination. The skill warning comes last in both cases.
void GVBullet::hit() {
    // The hit may drop the last other reference (a unit's death removes
    // objects); keep the bullet for the length of the call.
    retain();
    const GVBulletServices& services = GVBulletServices::get();
    GVUnit* unit = target ? target->getObject() : nullptr;
    if (towardsUnit) {
        // The miss roll stands last, so it is drawn only for a living unit within reach.
        const bool reaches = target && target->isTargetAlive() && unit &&
                             getPosition().distance(unit->getHitPosition()) < kReachDistance &&
                             !rollMiss();
        if (reaches) {
            // Refreshes the target first, because the bounce, the effects and the decals below
            // read positions from it.
            target->update(kHitLookAhead);
            // The bounce comes before the damage, while the unit is still alive: the search for
            // the next target uses the aimed unit's army and may measure from its position.
            spawnBounce();
            // An outright kill replaces the normal damage, the armour loss, the modifiers and the
            // decals; hit effects then play only if the record asks for them.
            if (rollInstakill()) {
                if (boolAt(data, "hit_on_instakill", false)) playHitEffects(false);
                if (services.dieWithDeathConfig) {
                    services.dieWithDeathConfig(unit, "fx_unit_explode", [this](GVUnit* u, int d) {
                        onDamageDealt(u, d);
                    });
                } else {
                    GVBulletServices::reportMissing("instant kill");
                }
            } else {
                // Stays false when the bullet deals no damage or no service is connected. The hit
                // effects use it to decide whether blood is drawn.
                bool landed = false;
                // A bullet with both limits at 0 skips the damage but can still lower armour and
                // apply modifiers.
                if (damageMin != 0 || damageMax != 0) {
                    const int amount = GVUtils::randomInt(damageMin, damageMax);
                    if (services.receiveDamage) {
                        landed = services.receiveDamage(
                            unit, amount, damageType, ignoreArmorPoints,
                            [this](GVUnit* u, int d) { onDamageDealt(u, d); }, shooter.get(),
                            penetration);
                    } else {
                        GVBulletServices::reportMissing("unit damage");
                    }
                }
                if (armorDamage != 0) {
                    if (services.modifyArmor) {
                        // The sign is turned round because the service takes a change: an armour
                        // damage of 5 is sent as -5.
                        services.modifyArmor(unit, -armorDamage, armorDamageType, false);
                    } else {
                        GVBulletServices::reportMissing("armour damage");
                    }
                }
                playHitEffects(landed);
                // A unit hit in the air leaves no decal.
                if (!isTargetFlying()) spawnHitObjects();
                // Modifiers do not depend on whether the damage landed.
                if (has(data, "modifier")) {
                    GVGameObject* caller =
                        boolAt(data, "caller_to_modifier", false) ? shooter.get() : nullptr;
                    GVModifierFactory::getInstance()->applyModifiers(unit, data["modifier"], level,
                                                                     0, army, caller);
                }
            }
        } else {
            // A bullet that misses or arrives too late still leaves its decal, but plays hit
            // effects only on request.
            spawnHitObjects();
            if (boolAt(data, "hit_on_miss", false)) playHitEffects(false);
        }
        if (boolAt(data, "towards_unit_and_area_damage", false)) {
            // This blow follows both a hit and a miss. The aimed unit is left out of it, so it
            // does not take damage twice from one bullet.
            damageAreaAt(destination, false, target ? target->getObject() : nullptr);
        }
    } else {
        // Here no unit is spared, and units explode unless the record turns that off.
        damageAreaAt(destination, boolAt(data, "explode_units", true), nullptr);
        playHitEffects(false);
        if (!isTargetFlying()) spawnHitObjects();
    }
    // Tells a named skill of the shooter about the target. It is skipped when the shooter is gone,
    // has no such skill or the service is not connected.
    const std::string warned = stringAt(data, "warn_skill");
    if (!warned.empty()) {
        if (GVGameObject* from = shooter.get()) {
            GVSkill* skill = from->getSkill(warned);
            const auto& warn = GVBulletServices::get().receiveProyectil;
            if (skill && warn) warn(skill, target);
        }
    }
    // Balances the retain at the top. The bullet may be destroyed here, so no member may be used
    // after this line.
    release();
}

// Called back by the damage services. A dead unit earns the shooter a reward and may raise a pop;
// a surviving one may lose the modifier named in the record.
void GVBullet::onDamageDealt(GVUnit* unit, int /*damage*/) {
    if (unit == nullptr) return;
    if (unit->isDead()) {
        if (GVGameObject* from = shooter.get()) {
            if (GVBulletServices::get().payKillReward) GVBulletServices::get().payKillReward(from);
        }
        if (has(data, "pop")) {
            ValueMap pop = mapAt(data, "pop");
            pop = GameSettings::getInstance()->resolveDefinition(pop, 1);
            // The resolved definition is written back, so the next kill by this bullet starts from
            // it.
            data["pop"] = pop;
            // Without a chance of its own, the pop is given 0.2, or one kill in five.
            const float chance = has(pop, "chance") ? floatAt(pop, "chance") : 0.2f;
            GVUtils::spawnCommonObjectWithChance(pop, unit->getTargetPosition(), chance);
        }
        return;
    }
    const std::string removed = stringAt(data, "remove_modifier");
    if (!removed.empty()) {
        if (GVModifier* modifier = unit->getModifierById(removed, false)) modifier->customRemove();
    }
}

// Effects listed in the record take precedence over the bullet's own hit animation. When there are
// any, the method returns before the animation and removal is left to others.
void GVBullet::playHitEffects(bool landed) {
    playSound(stringAt(data, "hit_sound"), false);
    if (has(data, "pop_hit")) spawnPop(mapAt(data, "pop_hit"));
    if (has(data, "hit")) {
        // The air variant replaces the normal one for flying targets, but it is looked at only if
        // "hit" exists as well.
        const char* key = isTargetFlying() && has(data, "hit_air") ? "hit_air" : "hit";
        const Value& effects = data[key];
        // One effect may stand alone as a map, while several come as a list whose entries other
        // than maps are skipped.
        if (effects.getType() == Value::Type::MAP) {
            spawnHitEffect(effects.asValueMap(), landed);
        } else if (effects.getType() == Value::Type::VECTOR) {
            for (const Value& effect : effects.asValueVector()) {
                if (effect.getType() == Value::Type::MAP) spawnHitEffect(effect.asValueMap(), landed);
            }
        }
        return;
    }
    if (animationKind == KindSprite) return;
    setVisible(true);
    const char* name = isTargetFlying() && hasAnimation("hit_air") ? "hit_air"
                       : hasAnimation("hit")                      ? "hit"
                                                                  : nullptr;
    if (name == nullptr) return;
    auto* animate = dynamic_cast<engine::FiniteTimeAction*>(createAnimateAction(name));
    // Leaves before anything is stopped, so a bullet without a usable animation keeps its running
    // actions.
    if (animate == nullptr) return;
    stopAllActions();
    // The stopped action may already be freed, so the pointer to it must not be kept.
    idleAction = nullptr;
    runAction(engine::Sequence::create(animate,
                                       engine::CallFunc::create([this] { removeBullet(); })));
    // Marks that the end of the animation, through the sequence above, now removes the bullet.
    removedByHitAnimation = true;
}

// Builds one effect object from a resolved copy of its record. The position, offset and flip come
// from the resolved entry, while the rotation, parent and layer keys are read from the effect as
// it was passed in.
void GVBullet::spawnHitEffect(const ValueMap& effect, bool landed) {
    ValueMap entry = effect;
    entry = GameSettings::getInstance()->resolveDefinition(entry, level);
    GVUnit* unit = target ? target->getObject() : nullptr;
    // A blood effect is handled by the unit itself and needs damage that landed. Either way no
    // object is made here.
    if (boolAt(entry, "blood_hit", false)) {
        if (landed && unit) unit->spawnBloodEffect(entry);
        return;
    }
    entry["army_type"] = getArmyType();
    Vec2 at;
    // The first flag that is set decides the position. With none, the effect appears at the
    // target's hit position, or at the bullet when there is no target.
    if (boolAt(entry, "use_position_current", false)) {
        at = getPosition();
    } else if (boolAt(entry, "use_position_center_floor", false)) {
        at = target ? target->getPathCenterPosition() : getPosition();
    } else if (boolAt(entry, "use_position_floor", false)) {
        at = destination;
    } else {
        at = target ? target->getHitPosition() : getPosition();
    }
    if (has(entry, "offset")) {
        const ValueMap offset = mapAt(entry, "offset");
        at += Vec2(static_cast<float>(intAt(offset, "x")), static_cast<float>(intAt(offset, "y")));
    }
    entry["level"] = level;
    if (!customData.empty()) entry["stats_data"] = customData;
    GVGameObject* object =
        ::makeCommonObject(entry, at, target, shooter.get());
    if (object == nullptr) return;
    applyColourGrading(object);
    if (boolAt(effect, "use_proyectile_rotation", false)) object->setRotation(getRotation());
    const float rotation = getRotation();
    // Both ends are excluded: a bullet at 180 degrees flips the effect, one at exactly 90 or 270
    // does not.
    if (boolAt(entry, "flip_x_by_bullet_direction", false) && rotation > 90.0f &&
        rotation < 270.0f) {
        object->setFlippedX(true);
    }
    // The effect becomes a child of the unit and follows it, so its position is worked out again
    // relative to the unit. If the target has died, the effect is not put into a layer instead.
    if (boolAt(effect, "child_target", false)) {
        if (target && target->isTargetAlive() && unit) {
            Vec2 offset;
            if (!boolAt(entry, "use_position_floor", false)) {
                offset = GVUtils::vec2FromValueMap(mapAt(unit->getData(), "hit_position"));
            }
            object->setPosition(GVUtils::offsetFromAnchor(unit, offset.x, offset.y));
            unit->addChild(object, intAt(effect, "child_target_z"));
        }
        return;
    }
    if (engine::Node* layer = GVUtils::getLayerByName(stringAt(effect, "layer"))) {
        layer->addChild(object);
    }
}

// Leaves what the record's "decal" asks for: one decal, one picked from a list of frames, several
// at once, or a spawned unit.
void GVBullet::spawnHitObjects() {
    if (!decalsAllowed || !has(data, "decal")) return;
    Value& decal = data["decal"];
    if (decal.getType() == Value::Type::MAP && boolAt(decal.asValueMap(), "empty_decal", false)) {
        return;
    }
    GameSettings* settings = GameSettings::getInstance();
    if (boolAt(data, "random_decal", false) && decal.getType() == Value::Type::MAP) {
        ValueMap chosen = decal.asValueMap();
        // The frames sit either directly under "single_frame" or inside the "animations" block;
        // the null key marks the second case for the write-back below.
        const char* listKey = has(chosen, "single_frame") ? "single_frame" : nullptr;
        Value list;
        if (listKey) {
            list = chosen[listKey];
        } else {
            ValueMap animations = mapAt(chosen, "animations");
            list = animations["animations_file"];
        }
        if (list.getType() == Value::Type::VECTOR && !list.asValueVector().empty()) {
            const ValueVector& frames = list.asValueVector();
            int index = animationIndex;
            // An index of -1 means that no frame was fixed beforehand. With 4 frames the roll is
            // then asked for 0 to 3, while a fixed index of 4 is logged and leaves no decal.
            if (index == -1) index = GVUtils::randomInt(0, static_cast<int>(frames.size()) - 1);
            if (index < 0 || index >= static_cast<int>(frames.size())) {
                engine::log("Bullet %s: decal index %d is past its %zu frames", getName().c_str(),
                            index, frames.size());
                return;
            }
            if (listKey) {
                chosen[listKey] = frames[index];
            } else {
                ValueMap animations = mapAt(chosen, "animations");
                animations["animations_file"] = frames[index];
                chosen["animations"] = animations;
            }
            if (has(chosen, "anchor") && chosen["anchor"].getType() == Value::Type::VECTOR) {
                const ValueVector& anchors = chosen["anchor"].asValueVector();
                if (index < static_cast<int>(anchors.size())) chosen["anchor"] = anchors[index];
            }
        }
        spawnDecal(settings->resolveDefinition(chosen, level));
        return;
    }
    if (decal.getType() == Value::Type::VECTOR) {
        const ValueVector entries = decal.asValueVector();
        // Each map in the list makes its own decal, with its own chance roll in spawnDecal.
        for (const Value& entry : entries) {
            if (entry.getType() != Value::Type::MAP) continue;
            ValueMap copy = entry.asValueMap();
            spawnDecal(settings->resolveDefinition(copy, level));
        }
        return;
    }
    if (decal.getType() != Value::Type::MAP) return;
    ValueMap map = decal.asValueMap();
    // A "unit_type" turns the decal into a living unit placed at the destination and credited to
    // the shooter.
    if (has(map, "unit_type")) {
        const auto& spawn = GVBulletServices::get().spawnUnit;
        if (spawn) {
            const std::string spawnId = has(map, "spawn_id") ? stringAt(map, "spawn_id") : "spawn";
            GVUnit* spawned =
                spawn(stringAt(map, "unit_type"), intAt(map, "army_type"), spawnId, destination);
            if (spawned) spawned->setSpawnedBy(shooter.get());
        } else {
            GVBulletServices::reportMissing("unit spawn");
        }
        return;
    }
    spawnDecal(settings->resolveDefinition(map, level));
}

// The record is taken by value, so adding the stats below does not alter the caller's map.
void GVBullet::spawnDecal(ValueMap decal) {
    // A decal without a chance is never skipped here. With 0.3, a roll of 0.5 skips it.
    if (has(decal, "decal_chance") && GVUtils::randomUnit() > floatAt(decal, "decal_chance")) {
        return;
    }
    if (!customData.empty()) decal["stats_data"] = customData;
    const Vec2 offset = has(decal, "offset") ? GVUtils::vec2FromValueMap(mapAt(decal, "offset"))
                                             : Vec2::ZERO;
    Vec2 at;
    if (boolAt(decal, "use_position_current", false)) {
        at = getPosition();
    } else if (boolAt(decal, "use_position_target_floor", false)) {
        const Vec2 floor = target ? target->getPosition() : getPosition();
        if (boolAt(decal, "use_randomized_position", false)) {
            // The distance is one fixed radius, 10 by default, unless a minimum is given; then it
            // is rolled between the minimum and the maximum.
            float radius = floatAt(decal, "randomized_position_radius", 10.0f);
            if (has(decal, "randomized_position_radius_min")) {
                radius = GVUtils::randomRange(floatAt(decal, "randomized_position_radius_min"),
                                              floatAt(decal, "randomized_position_radius_max"));
            }
            // The angle is given in multiples of pi and cut to a whole number after conversion:
            // the default of 3 gives 9.42 and so 9.
            const float arc = floatAt(decal, "randomized_position_angle_pi", 3.0f);
            const auto points = GVUtils::randomPointsOnArc(
                1, engine::truncateSaturating<int>(arc * 3.14159265f), 6, radius, floor);
            at = points.empty() ? floor : points.front();
        } else {
            at = floor;
        }
    } else if (boolAt(decal, "use_position_floor", false)) {
        at = destination;
    } else {
        at = target ? target->getHitPosition() : getPosition();
    }
    // The offset is added whichever position was chosen above.
    at += offset;
    GVGameObject* object = ::makeCommonObject(decal, at, target, shooter.get(), shooter.get());
    if (object == nullptr) return;
    applyColourGrading(object);
    if (boolAt(decal, "use_projectile_flip", false)) object->setFlippedX(isFlippedX());
    // No "layer" names the entities layer, where the decal sorts with the units.
    if (engine::Node* layer = GVUtils::getLayerByName(stringAt(decal, "layer")))
        layer->addChild(object);
}

// Sends the next bullet of the chain. The checks run before the target search, and a failed one
// ends the chain here.
void GVBullet::spawnBounce() {
    if (!bounces || bounceChance == 0.0f) return;
    if (GVUtils::randomUnit() > bounceChance) return;
    // With a limit of 3, bullets with counts 0, 1 and 2 may bounce on and the one with count 3 may
    // not.
    if (hasMaxBounces && bounceCount >= maxBounces) return;
    // A successful search appends the new target to hitTargets, which is why back() below is the
    // next aim.
    if (!findBounceTarget()) return;
    ValueMap record;
    const ValueMap block = mapAt(data, "bounce");
    if (has(block, "proyectile")) {
        record = mapAt(block, "proyectile");
        // The damage comes from the record, not from the members already multiplied for the
        // shooter, so that scaling is not handed on to the next bullet.
        record["damage_type"] = data["damage_type"];
        if (has(data, "damage_area")) record["damage_area"] = data["damage_area"];
        record["damage_min"] = data["damage_min"];
        record["damage_max"] = data["damage_max"];
        // Passing the block on lets the chain continue. "dont_override" keeps the projectile's own
        // bounce rules instead.
        if (!boolAt(mapAt(record, "bounce"), "dont_override", false)) record["bounce"] = block;
    } else {
        record = data;
    }
    GVBullet* next = GVBulletFactory::getInstance()->createBulletWithBounce(
        record, getPosition(), hitTargets.back(), shooter.get(), level, bounceCount + 1,
        hitTargets.items());
    // Null when the record's kind is not in the bouncing table or refuses the record.
    if (next == nullptr) return;
    if (engine::Node* layer = GVUtils::getLayerByName("top")) layer->addChild(next, 0);
}

// Returns true only after a target has been added to hitTargets, which spawnBounce relies on.
bool GVBullet::findBounceTarget() {
    const auto& find = GVBulletServices::get().findUnit;
    if (!find) {
        GVBulletServices::reportMissing("bounce target");
        return false;
    }
    GVTarget* found = find(target ? target->getArmy() : 0, bounceFilter);
    if (found == nullptr) return false;
    hitTargets.push_back(found);
    return true;
}

// Accepts a living unit, other than the aimed one, that lies within the bounce range and has not
// been hit earlier in the chain. Flying units also need the record's permission, which is given by
// default.
bool GVBullet::canBounceTo(GVUnit* unit) {
    if (unit == nullptr || unit->isDead()) return false;
    GVUnit* aimed = target ? target->getObject() : nullptr;
    if (unit == aimed) return false;
    if (unit->isFlying() && !bounceFlying) return false;
    Vec2 from = getPosition();
    // The range is measured from the bullet unless the record asks for the aimed unit's position
    // and that unit still exists.
    if (boolAt(mapAt(data, "bounce"), "use_target_position", false) && aimed) {
        from = aimed->getPosition();
    }
    if (!GVUtils::isInsideRange(from, unit->getPosition(), static_cast<float>(bounceRangeMin),
                                static_cast<float>(bounceRangeMax), Vec2::ZERO)) {
        return false;
    }
    for (const GVTarget* done : hitTargets) {
        // Compares the units and not the target objects, so a unit is recognised even when a
        // different target object refers to it.
        if (done->getObject() == unit) return false;
    }
    return true;
}
