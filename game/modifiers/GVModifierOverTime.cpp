/*
 * Drives effects that repeat on a countdown. The base update counts down and calls the virtual
 * tick, in which each concrete class damages, heals, wears armour, raises a damage factor or
 * passes modifiers to other units. Per-level tables are read from description and the resolved
 * number is written to workingData, where the ticks pick it up. Whatever a class changes for its
 * lifetime, such as a state value or a damage factor, it undoes in its own remove before passing
 * the call on.
 */
#include "game/modifiers/GVModifierOverTime.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "game/core/GVCommonObjectMaker.h"
#include "game/core/GVExoSkeletonObject.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVGameObject.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using modifier_values::get;
using modifier_values::has;

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

// --- Tick timing ---

bool GVModifierOverTime::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    tickTime = get(workingData, "tick_time").asFloat();
    // Starting at zero makes the first update tick at once instead of waiting a full tickTime.
    timeToNextTick = 0.0f;
    repeat = true;
    return true;
}

void GVModifierOverTime::update() {
    // The wait is rounded up to whole steps: with a tickTime of 0.5 and steps of 0.2 the countdown
    // runs 0.3, 0.1, -0.1, so a tick comes every 0.6.
    timeToNextTick -= lastDelta;
    if (timeToNextTick > 0.0f) return;
    tick();
    // Clearing repeat does not stop the ticks. The countdown then stays at or below zero and tick
    // runs on every update, which the melee bonus below uses to poll for a fight.
    if (repeat) timeToNextTick = tickTime;
}

// --- Damage over time ---

void GVModifierOverTimeDamage::setupFromData() {
    GVModifierOverTime::setupFromData();
    if (has(description, "damage")) {
        if (has(workingData, "multiplier_damage_level")) {
            // Scaled from the level's own damage each time, so that a raised
            // level does not compound the earlier scaling.
            const float m = get(workingData, "multiplier_damage_level").asFloat();
            // With a level 3 base of 10 and a multiplier of 0.5, the damage is 10 * (1 + 0.5 * 2)
            // = 20. At level 1 the multiplier has no effect.
            const float base = GVUtils::getFloatForLevel(level, get(description, "damage"));
            workingData["damage"] = base * (1.0f + m * static_cast<float>(level - 1));
        } else {
            workingData["damage"] = GVUtils::getIntForLevel(level, get(description, "damage"));
        }
    }
    if (has(workingData, "stats_data")) {
        // The stats are looked up by "id", or by "key" when there is no id. This runs after the
        // block above, so a "damage" found here replaces the scaled value.
        const std::string id =
            has(workingData, "id") ? get(workingData, "id").asString() : get(workingData, "key").asString();
        const ValueMap& entry =
            modifier_values::mapOf(get(modifier_values::mapOf(get(workingData, "stats_data")), id.c_str()));
        if (has(entry, "damage")) workingData["damage"] = GVUtils::getFloatForLevel(level, get(entry, "damage"));
    }
    if (has(description, "hp_damage_factor")) {
        workingData["hp_damage_factor"] = GVUtils::getFloatForLevel(level, get(description, "hp_damage_factor"));
    }
    // Reaches only the plain damage branch of tick; damage taken as a share of health is dealt
    // with a penetration of 0.
    if (has(workingData, "penetration")) shieldPenetration = get(workingData, "penetration").asFloat();
}

void GVModifierOverTimeDamage::tick() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    const int type = get(workingData, "damage_type").asInt();
    bool hit = false;
    // Held: the blow may end the unit's life and take this modifier away.
    retain();
    u->retain();
    if (has(workingData, "hp_damage_factor")) {
        int amount = engine::truncateSaturating<int>(static_cast<float>(u->getMaxHealth()) *
                                      get(workingData, "hp_damage_factor").asFloat());
        // A small share must still hurt: 0.02 of 30 health is 0.6, which truncates to 0 and is
        // raised to 1.
        if (amount == 0) amount = 1;
        hit = u->receiveDamage(amount, type, 0, nullptr, getSource(), 0.0f);
    } else {
        hit = u->receiveDamage(get(workingData, "damage").asInt(), type, 0, nullptr, getSource(),
                               shieldPenetration);
    }
    // Asked after the blow, so a unit killed by this very tick gets the "pop" object and no blood.
    // The unit is still held here, which keeps it valid for these calls even if it has just died.
    if (!u->isDead()) {
        if (hit && has(workingData, "blood")) {
            ValueMap blood = modifier_values::mapOf(get(workingData, "blood"));
            u->spawnBloodEffect(GameSettings::getInstance()->resolveDefinition(blood, level));
        }
    } else if (has(workingData, "pop")) {
        ValueMap pop = modifier_values::mapOf(get(description, "pop"));
        // Resolved at level 1 whatever the modifier's level, unlike the blood effect above.
        pop = GameSettings::getInstance()->resolveDefinition(pop, 1);
        workingData["pop"] = pop;
        // Without a "chance" of its own the object appears in about one death out of five.
        const float chance = has(pop, "chance") ? get(pop, "chance").asFloat() : 0.2f;
        GVUtils::spawnCommonObjectWithChance(pop, u->getTargetPosition(), chance);
    }
    auto* thief = dynamic_cast<GVUnit*>(getSource());
    if (has(workingData, "lifesteal") && hit && thief != nullptr) {
        // The share is taken from the configured "damage", not from the health the target really
        // lost: 0.25 of 30 gives 7.5, healed as 7. A tick that did not hit heals nothing.
        thief->heal(engine::truncateSaturating<int>(get(workingData, "lifesteal").asFloat() *
                                     static_cast<float>(get(workingData, "damage").asInt())));
        if (has(workingData, "lifesteal_modifiers")) {
            GVModifierFactory::getInstance()->applyModifiers(thief, get(workingData, "lifesteal_modifiers"), 1,
                                                             0, GVModifierFactory::kNoArmy, nullptr);
        }
    }
    u->release();
    release();
}

void GVModifierOverTimeDamage::customRemove() {
    GVUnit* u = getUnit();
    // Both paths must reach the base customRemove exactly once. This one leaves early because
    // there is no closing effect or blow to deliver.
    if (u == nullptr || !has(workingData, "on_duration_end")) {
        GVModifierOverTime::customRemove();
        return;
    }
    // Held: the closing blow may end the unit and take this modifier away.
    retain();
    const ValueMap end = modifier_values::mapOf(get(workingData, "on_duration_end"));
    ValueMap look = end;
    look.erase("layer");  // the unit carries it
    if (GVGameObject* effect = createExoSkeletonObject(look, Vec2::ZERO)) {
        u->addChild(effect);
        const std::string animation = has(end, "animation") ? get(end, "animation").asString() : "run";
        const float shown = has(end, "duration") ? get(end, "duration").asFloat() : 0.7f;
        if (engine::Action* animate = effect->createAnimateAction(animation)) effect->runAction(animate);
        // The effect is hidden first and detached half a second later, by default at 0.7 and 1.2
        // seconds. Both calls run as actions of the effect itself, so the raw pointer they capture
        // is used only while the effect is running them.
        effect->runAction(GVUtils::createDelayedCall([effect] { effect->setVisible(false); }, shown));
        effect->runAction(
            GVUtils::createDelayedCall([effect] { effect->removeFromParentAndCleanup(true); }, shown + 0.5f));
    }
    if (has(end, "damage")) {
        // The closing blow names no source and has no penetration, so it is not credited to
        // whoever applied the modifier.
        u->receiveDamage(get(end, "damage").asInt(), get(end, "damage_type").asInt(), 0, nullptr, nullptr, 0.0f);
    }
    GVModifierOverTime::customRemove();
    release();
}

// --- Healing over time ---

bool GVModifierOverTimeHeal::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifierOverTime::init(targetObject, std::move(data), sourceObject)) return false;
    if (GVUnit* u = getUnit()) {
        // The keys are tried in this order and only the first one present is used, so a
        // description holding several still heals once.
        if (has(workingData, "healing_points")) {
            u->heal(GVUtils::getIntForLevel(level, get(description, "healing_points")));
        } else if (has(workingData, "healing_percentage")) {
            // The percentage is a fraction of the maximum health: 0.25 with a maximum of 90 gives
            // 22.5, healed as 22.
            u->heal(engine::truncateSaturating<int>(GVUtils::getFloatForLevel(level, get(description, "healing_percentage")) *
                                     static_cast<float>(u->getMaxHealth())));
        } else if (has(workingData, "healing_custom_points")) {
            u->heal(engine::truncateSaturating<int>(
                GVUtils::getFloatForLevel(level, get(description, "healing_custom_points_percent")) *
                static_cast<float>(get(workingData, "healing_custom_points").asInt())));
        } else if (has(workingData, "gain_health")) {
            const int gain = get(workingData, "gain_health").asInt();
            // Maximum and current health rise by the same amount, so the missing health stays the
            // same: 80 of 100 with a gain of 20 becomes 100 of 120.
            u->setMaxHealth(u->getMaxHealth() + gain);
            u->setHealth(u->getHealth() + gain);
            u->resetHealthBars();
        }
    }
    if (target != nullptr && has(workingData, "add_custom_fill")) {
        // Paired with remove, which sets the same state value back to 0.
        target->setStateValue(get(workingData, "add_custom_fill").asString(), 1);
    }
    return true;
}

void GVModifierOverTimeHeal::setupFromData() {
    GVModifierOverTime::setupFromData();
    if (has(workingData, "healing_points_tick")) {
        // The entry in workingData may still be a per-level table; it is replaced by the single
        // number for this level, which tick can read directly.
        workingData["healing_points_tick"] = GVUtils::getIntForLevel(level, get(description, "healing_points_tick"));
    }
}

void GVModifierOverTimeHeal::tick() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    if (has(workingData, "healing_points_tick")) u->heal(get(workingData, "healing_points_tick").asInt());
    // Independent of the health healing above, so one tick can do both. The shield amount is used
    // as it stands, without a lookup by level.
    if (has(workingData, "healing_shield_points_tick")) {
        if (GVUnitShield* shield = u->getUnitShield()) {
            shield->addShieldPoints(get(workingData, "healing_shield_points_tick").asInt());
        }
    }
}

void GVModifierOverTimeHeal::remove() {
    // Keeps a second call from clearing the state value again after another modifier may have set
    // it.
    if (removed) return;
    if (target != nullptr && has(workingData, "add_custom_fill")) {
        target->setStateValue(get(workingData, "add_custom_fill").asString(), 0);
    }
    GVModifierOverTime::remove();
}

// --- Armour damage over time ---

void GVModifierOverTImeArmorDamage::setupFromData() {
    GVModifierOverTime::setupFromData();
    workingData["armor_damage"] = GVUtils::getIntForLevel(level, get(description, "armor_damage"));
}

void GVModifierOverTImeArmorDamage::tick() {
    if (GVUnit* u = getUnit()) {
        // The data holds the loss as a positive number, so the sign is turned here; a negative
        // "armor_damage" would add armour.
        u->modifyArmor(-get(workingData, "armor_damage").asInt(), get(workingData, "armor_type").asInt(), false);
    }
}

// --- Melee damage bonus ---

bool GVModifierOverTimeDamageMultiplier::init(GVGameObject* targetObject, ValueMap data,
                                              GVGameObject* sourceObject) {
    if (!GVModifierOverTime::init(targetObject, std::move(data), sourceObject)) return false;
    // Fewer than one tick would make the steps divide by zero: one tick
    // then brings the whole bonus.
    totalTicks = std::max(1, engine::truncateSaturating<int>(GVUtils::getFloatForLevel(level, get(workingData, "total_ticks"))));
    multiplierPerTick = GVUtils::getFloatForLevel(level, get(workingData, "multiplier_per_tick"));
    ticksDone = 0;
    computeSteps();
    resetEffects();
    active = false;
    return true;
}

void GVModifierOverTimeDamageMultiplier::computeSteps() {
    // Effects grow from scale 0.6 to 1 and from opacity 125 towards 255 over totalTicks. Four
    // ticks give a scale step of 0.1 and, by integer division, an opacity step of 31. totalTicks
    // must be at least 1, which init ensures.
    scaleStep = 0.4f / static_cast<float>(totalTicks);
    opacityStep = 125 / totalTicks;
}

void GVModifierOverTimeDamageMultiplier::resetEffects() {
    setEffectsScale(0.6f);
    setEffectsOpacity(125.0f);
}

float GVModifierOverTimeDamageMultiplier::bonus() const {
    // With 0.1 per tick and three ticks done this is 1.3. With no ticks done it is exactly 1, so
    // callers can divide by it without first checking whether a bonus was ever applied.
    return 1.0f + multiplierPerTick * static_cast<float>(ticksDone);
}

void GVModifierOverTimeDamageMultiplier::tick() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    if (u->isInMelee(false)) {
        active = true;
        // Returns to the tickTime rhythm after the polling set up at the end of this method.
        repeat = true;
        // At the cap the bonus already in the damage factor is left alone.
        if (ticksDone >= totalTicks) return;
        if (ticksDone > 0) {
            // The unit's damage factor is shared with other effects, so the old bonus is divided
            // out and the new one multiplied in, rather than the factor being set. Going from one
            // tick to two at 0.1 each divides by 1.1 and multiplies by 1.2. The division must come
            // before ticksDone changes, because bonus() reads it.
            u->setDamageFactor(u->getDamageFactor() / bonus());
            ++ticksDone;
        } else {
            ticksDone = 1;
        }
        u->setDamageFactor(u->getDamageFactor() * bonus());
        for (GVGameObject* effect : effects) {
            effect->runAction(engine::Spawn::createWithTwoActions(
                engine::FadeTo::create(0.35f, static_cast<uint8_t>(std::min(255, static_cast<int>(effect->getOpacity()) + opacityStep))),
                engine::ScaleTo::create(0.35f, effect->getScale() + scaleStep)));
            // The integer steps can fall short: with four ticks 125 + 4 * 31 is 249. The last tick
            // therefore also runs a slightly longer action to full opacity and scale 1.
            if (ticksDone == totalTicks) {
                effect->runAction(engine::Spawn::createWithTwoActions(engine::FadeTo::create(0.5f, 255),
                                                                      engine::ScaleTo::create(0.5f, 1.0f)));
            }
        }
        return;
    }
    // Only the first tick after leaving melee takes the bonus back; active keeps the following
    // ones from resetting the effects over and over.
    if (active) {
        u->setDamageFactor(u->getDamageFactor() / bonus());
        ticksDone = 0;
        computeSteps();
        resetEffects();
        active = false;
    }
    // Out of melee the unit is checked on every step, so the next fight starts the bonus without
    // waiting for the rest of a tickTime.
    timeToNextTick = 0.0f;
    repeat = false;
}

void GVModifierOverTimeDamageMultiplier::remove() {
    if (removed) return;
    // Must come before ticksDone is cleared, or bonus() would be 1 and the damage factor would
    // keep the bonus for good.
    if (GVUnit* u = getUnit()) u->setDamageFactor(u->getDamageFactor() / bonus());
    ticksDone = 0;
    GVModifierOverTime::remove();
}

// --- Modifier aura ---

bool GVModifierOverTimeAddModifier::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifierOverTime::init(targetObject, std::move(data), sourceObject)) return false;
    targetArmyMode = get(workingData, "target_army").asInt();
    decalCooldown = has(workingData, "decal_cooldown") ? get(workingData, "decal_cooldown").asFloat() : 1.0f;
    doubleDecalChance = get(workingData, "double_decal_chance").asFloat();
    decalTimer = 0.0f;
    return true;
}

void GVModifierOverTimeAddModifier::tick() {
    GVStage* stage = GVStage::current();
    GVLayerEntities* layer = stage != nullptr ? stage->getLayerEntities() : nullptr;
    if (layer != nullptr && target != nullptr) {
        const int army = GVLayerEntities::getTargetArmy(target->getArmyType(), targetArmyMode);
        // Held: what the aura hands out may touch its own carrier.
        retain();
        // The layer walks the units and calls affectUnit for each one it visits. No layer or
        // target means no scan, but the decal timer below still advances.
        layer->countUnits(army, get(workingData, "max_targets").asInt(),
                          [this](GVUnit* unit) { return affectUnit(unit); }, nullptr, false);
        release();
    }
    // Counted in step lengths, one per tick.
    decalTimer += lastDelta;
    if (decalTimer < decalCooldown) return;
    decalTimer = 0.0f;
    spawnDecal();
    // The second decal makes its own random choices, so it can land elsewhere. Testing for a
    // chance above zero keeps a roll of exactly 0 from passing when the chance is 0.
    if (doubleDecalChance > 0.0f && GVUtils::randomUnit() <= doubleDecalChance) spawnDecal();
}

bool GVModifierOverTimeAddModifier::isValidTarget(GVUnit* unit) {
    return !(get(workingData, "ignore_self_unit").asBool() && unit == getUnit());
}

bool GVModifierOverTimeAddModifier::affectUnit(GVUnit* unit) {
    // What was handed to an earlier unit can end the aura in the middle of a scan, so removed and
    // target are checked again for each unit.
    if (removed || target == nullptr || !isValidTarget(unit)) return true;
    if (!GVUtils::isInsideRange(target->getPosition(), unit->getPosition(), 0.0f,
                                static_cast<float>(get(workingData, "range").asInt()), Vec2::ZERO)) {
        return true;
    }
    GVModifierFactory* factory = GVModifierFactory::getInstance();
    // Takes its map by value: the stats are added to the copy and the aura's own description stays
    // as it was. The unit is asked about the "id" first, and a refused modifier is skipped without
    // stopping the rest of the list.
    const auto handOut = [&](ValueMap given) {
        if (!unit->isKeyAllowed(get(given, "id").asString())) return;
        if (has(workingData, "stats_data")) given["stats_data"] = workingData["stats_data"];
        factory->applyModifiers(unit, Value(std::move(given)), 1, 0, GVModifierFactory::kNoArmy, nullptr);
    };
    const Value& given = get(workingData, "modifier");
    if (given.getType() == Value::Type::VECTOR) {
        // A copy: applying may reach this aura's own working data.
        const engine::ValueVector list = given.asValueVector();
        for (const Value& entry : list) {
            if (entry.getType() == Value::Type::MAP) handOut(entry.asValueMap());
        }
    } else if (given.getType() == Value::Type::MAP) {
        handOut(given.asValueMap());
    }
    if (get(workingData, "add_this_modifier").asBool() &&
        unit->isKeyAllowed(get(workingData, "id").asString())) {
        // Passes on the aura's whole data, so the receiving unit is given the same kind of
        // modifier, at level 1 rather than at this aura's level.
        factory->applyModifiers(unit, Value(workingData), 1, 0, GVModifierFactory::kNoArmy, nullptr);
    }
    return true;
}

void GVModifierOverTimeAddModifier::spawnDecal() {
    if (!has(workingData, "decal") || target == nullptr) return;
    ValueMap decal = modifier_values::mapOf(get(workingData, "decal"));
    decal = GameSettings::getInstance()->resolveDefinition(decal, level);
    const auto flag = [&decal](const char* key) { return get(decal, key).asBool(); };
    const auto number = [&decal](const char* key, float fallback) {
        return has(decal, key) ? get(decal, key).asFloat() : fallback;
    };
    const auto point = [&decal](const char* key) {
        return GVUtils::vec2FromValueMap(modifier_values::mapOf(get(decal, key)));
    };
    if (flag("only_when_moving")) {
        GVUnit* u = getUnit();
        if (u == nullptr || !u->isMoving()) return;
    }
    Vec2 offset = Vec2::ZERO;
    // A random offset takes precedence over a fixed "offset"; x and y are drawn separately, so the
    // result lies anywhere in the rectangle between the two corners.
    if (flag("use_randomized_offset")) {
        const Vec2 low = point("offset_min");
        const Vec2 high = point("offset_max");
        offset = Vec2(GVUtils::randomFloat(low.x, high.x), GVUtils::randomFloat(low.y, high.y));
    } else if (has(decal, "offset")) {
        offset = point("offset");
    }
    Vec2 base = Vec2::ZERO;
    if (flag("use_position_target_floor")) {
        base = target->getTargetPosition();
        if (flag("use_randomized_position")) {
            float radius = number("randomized_position_radius", 10.0f);
            // The presence of the minimum alone switches from the fixed radius to a random one; a
            // maximum given without it is ignored.
            if (has(decal, "randomized_position_radius_min")) {
                radius = GVUtils::randomFloat(number("randomized_position_radius_min", 0.0f),
                                              number("randomized_position_radius_max", 0.0f));
            }
            // The key is a multiple of pi, cut to a whole number: the default 3 gives 9.42 and so
            // 9.
            const int firstAngle =
                static_cast<int>(number("randomized_position_angle_pi", 3.0f) * kPi);
            const std::vector<Vec2> points = GVUtils::randomPointsOnArc(1, firstAngle, 6, radius, base);
            if (!points.empty()) base = points.front();
        }
    }
    GVStage* stage = GVStage::current();
    // Checked before the object is made, so that none is created without a stage to take it.
    if (stage == nullptr) return;
    GVGameObject* object = makeCommonObject(decal, base + offset, nullptr, nullptr);
    if (object == nullptr) return;
    stage->addDecal(object);
    GVStage::gradeColours(object);
}
