#include "game/modifiers/GVModifierOverTime.h"

#include <algorithm>
#include <utility>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionNodeProperty.h"
#include "engine/base/SaturatingCast.h"
#include "game/gameplay/core/GVGameObject.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/modifiers/GVModifierValues.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using modifier_values::get;
using modifier_values::has;

// --- Tick timing ---

bool GVModifierOverTime::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifier::init(targetObject, std::move(data), sourceObject)) return false;
    tickTime = get(workingData, "tick_time").asFloat();
    timeToNextTick = 0.0f;
    repeat = true;
    return true;
}

void GVModifierOverTime::update() {
    timeToNextTick -= lastDelta;
    if (timeToNextTick > 0.0f) return;
    tick();
    if (repeat) timeToNextTick = tickTime;
}

// --- Damage over time ---

void GVModifierOverTimeDamage::setupFromData() {
    GVModifierOverTime::setupFromData();
    if (has(description, "damage")) {
        if (has(workingData, "multiplier_damage_level")) {
            // Scaled from the first level's damage each time, so that a
            // raised level does not compound the earlier scaling.
            const float m = get(workingData, "multiplier_damage_level").asFloat();
            const float base = GVUtils::getFloatForLevel(1, get(description, "damage"));
            workingData["damage"] = base * (1.0f + m * static_cast<float>(level - 1));
        } else {
            workingData["damage"] = GVUtils::getIntForLevel(level, get(description, "damage"));
        }
    }
    if (has(workingData, "stats_data")) {
        const std::string id =
            has(workingData, "id") ? get(workingData, "id").asString() : get(workingData, "key").asString();
        const ValueMap& entry =
            modifier_values::mapOf(get(modifier_values::mapOf(get(workingData, "stats_data")), id.c_str()));
        if (has(entry, "damage")) workingData["damage"] = GVUtils::getFloatForLevel(level, get(entry, "damage"));
    }
    if (has(description, "hp_damage_factor")) {
        workingData["hp_damage_factor"] = GVUtils::getFloatForLevel(level, get(description, "hp_damage_factor"));
    }
    if (has(workingData, "penetration")) shieldPenetration = get(workingData, "penetration").asFloat();
}

void GVModifierOverTimeDamage::tick() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    const int type = get(workingData, "damage_type").asInt();
    bool hit = false;
    // Held: the blow may end the unit's life and take this modifier away.
    retain();
    if (has(workingData, "hp_damage_factor")) {
        int amount = engine::truncateSaturating<int>(static_cast<float>(u->getMaxHealth()) *
                                      get(workingData, "hp_damage_factor").asFloat());
        if (amount == 0) amount = 1;
        hit = u->receiveDamage(amount, type, 0, nullptr, getSource(), 0.0f);
    } else {
        hit = u->receiveDamage(get(workingData, "damage").asInt(), type, 0, nullptr, getSource(),
                               shieldPenetration);
    }
    auto* thief = dynamic_cast<GVUnit*>(getSource());
    if (has(workingData, "lifesteal") && hit && thief != nullptr) {
        thief->heal(engine::truncateSaturating<int>(get(workingData, "lifesteal").asFloat() *
                                     static_cast<float>(get(workingData, "damage").asInt())));
        if (has(workingData, "lifesteal_modifiers")) {
            GVModifierFactory::getInstance()->applyModifiers(thief, get(workingData, "lifesteal_modifiers"), 1,
                                                             0, GVModifierFactory::kNoArmy, nullptr);
        }
    }
    release();
}

void GVModifierOverTimeDamage::customRemove() {
    if (GVUnit* u = getUnit(); u != nullptr && has(workingData, "on_duration_end")) {
        const ValueMap& end = modifier_values::mapOf(get(workingData, "on_duration_end"));
        if (has(end, "damage")) {
            retain();
            u->receiveDamage(get(end, "damage").asInt(), get(end, "damage_type").asInt(), 0, nullptr, nullptr,
                             0.0f);
            GVModifierOverTime::customRemove();
            release();
            return;
        }
    }
    GVModifierOverTime::customRemove();
}

// --- Healing over time ---

bool GVModifierOverTimeHeal::init(GVGameObject* targetObject, ValueMap data, GVGameObject* sourceObject) {
    if (!GVModifierOverTime::init(targetObject, std::move(data), sourceObject)) return false;
    if (GVUnit* u = getUnit()) {
        if (has(workingData, "healing_points")) {
            u->heal(GVUtils::getIntForLevel(level, get(description, "healing_points")));
        } else if (has(workingData, "healing_percentage")) {
            u->heal(engine::truncateSaturating<int>(GVUtils::getFloatForLevel(level, get(description, "healing_percentage")) *
                                     static_cast<float>(u->getMaxHealth())));
        } else if (has(workingData, "healing_custom_points")) {
            u->heal(engine::truncateSaturating<int>(
                GVUtils::getFloatForLevel(level, get(description, "healing_custom_points_percent")) *
                static_cast<float>(get(workingData, "healing_custom_points").asInt())));
        } else if (has(workingData, "gain_health")) {
            const int gain = get(workingData, "gain_health").asInt();
            u->setMaxHealth(u->getMaxHealth() + gain);
            u->setHealth(u->getHealth() + gain);
            u->resetHealthBars();
        }
    }
    if (target != nullptr && has(workingData, "add_custom_fill")) {
        target->setStateValue(get(workingData, "add_custom_fill").asString(), 1);
    }
    return true;
}

void GVModifierOverTimeHeal::setupFromData() {
    GVModifierOverTime::setupFromData();
    if (has(workingData, "healing_points_tick")) {
        workingData["healing_points_tick"] = GVUtils::getIntForLevel(level, get(description, "healing_points_tick"));
    }
}

void GVModifierOverTimeHeal::tick() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    if (has(workingData, "healing_points_tick")) u->heal(get(workingData, "healing_points_tick").asInt());
}

void GVModifierOverTimeHeal::remove() {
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
    scaleStep = 0.4f / static_cast<float>(totalTicks);
    opacityStep = 125 / totalTicks;
}

void GVModifierOverTimeDamageMultiplier::resetEffects() {
    setEffectsScale(0.6f);
    setEffectsOpacity(125.0f);
}

float GVModifierOverTimeDamageMultiplier::bonus() const {
    return 1.0f + multiplierPerTick * static_cast<float>(ticksDone);
}

void GVModifierOverTimeDamageMultiplier::tick() {
    GVUnit* u = getUnit();
    if (u == nullptr) return;
    if (u->isInMelee(false)) {
        active = true;
        repeat = true;
        if (ticksDone >= totalTicks) return;
        if (ticksDone > 0) {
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
            if (ticksDone == totalTicks) {
                effect->runAction(engine::Spawn::createWithTwoActions(engine::FadeTo::create(0.5f, 255),
                                                                      engine::ScaleTo::create(0.5f, 1.0f)));
            }
        }
        return;
    }
    if (active) {
        u->setDamageFactor(u->getDamageFactor() / bonus());
        ticksDone = 0;
        computeSteps();
        resetEffects();
        active = false;
    }
    timeToNextTick = 0.0f;
    repeat = false;
}

void GVModifierOverTimeDamageMultiplier::remove() {
    if (removed) return;
    if (GVUnit* u = getUnit()) u->setDamageFactor(u->getDamageFactor() / bonus());
    ticksDone = 0;
    GVModifierOverTime::remove();
}
