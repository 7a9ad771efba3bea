#pragma once

#include "game/modifiers/GVModifier.h"

// A modifier that acts again and again: every "tick_time" seconds (every
// step when 0) while it lasts. The first tick falls on the first step after
// it is attached; the overshoot of a countdown is dropped.
class GVModifierOverTime : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void update() override;

    // The action of one tick.
    virtual void tick() = 0;

    float getTickTime() const { return tickTime; }

protected:
    float tickTime = 0.0f;
    float timeToNextTick = 0.0f;
    bool repeat = false;
};

// Damage every tick: "damage" (per level, optionally scaled by
// "multiplier_damage_level"), or a share of the maximum health
// ("hp_damage_factor"); may heal its source by "lifesteal".
class GVModifierOverTimeDamage : public GVModifierOverTime {
public:
    void setupFromData() override;
    void customRemove() override;
    void tick() override;

private:
    float shieldPenetration = 0.0f;
};

// Heals once when applied ("healing_points", "healing_percentage",
// "healing_custom_points" or "gain_health") and then every tick
// ("healing_points_tick", and "healing_shield_points_tick" into the unit's
// shield).
class GVModifierOverTimeHeal : public GVModifierOverTime {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;
    void setupFromData() override;
    void tick() override;
};

// Wears the unit's armour down by "armor_damage" every tick.
class GVModifierOverTImeArmorDamage : public GVModifierOverTime {
public:
    void setupFromData() override;
    void tick() override;
};

// A damage bonus that grows by "multiplier_per_tick" each tick the unit
// fights in melee, up to "total_ticks" ticks, and drops away when it stops
// fighting.
class GVModifierOverTimeDamageMultiplier : public GVModifierOverTime {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;
    void tick() override;

    int getTicksDone() const { return ticksDone; }
    bool isActive() const { return active; }

private:
    void computeSteps();
    void resetEffects();
    float bonus() const;

    float multiplierPerTick = 0.0f;
    int ticksDone = 0;
    int totalTicks = 0;
    float scaleStep = 0.0f;
    int opacityStep = 0;
    bool active = false;
};

// An aura: every tick it hands its "modifier" descriptions (and, with
// "add_this_modifier", itself) to the units of the chosen army within
// "range" of its carrier, and every "decal_cooldown" it leaves a "decal"
// object under the carrier.
class GVModifierOverTimeAddModifier : public GVModifierOverTime {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void tick() override;
    // Whether the aura may reach the unit at all.
    virtual bool isValidTarget(GVUnit* unit);
    // The aura's work on one unit of the scan; always true, so that every
    // unit the scan visits counts toward "max_targets".
    bool affectUnit(GVUnit* unit);
    void spawnDecal();

protected:
    int targetArmyMode = 0;
    float decalTimer = 0.0f;
    float decalCooldown = 0.0f;
    float doubleDecalChance = 0.0f;
};

// The healing aura's key; it works exactly as the aura.
class GVModifierOverTimeAddModifierHeal : public GVModifierOverTimeAddModifier {};
