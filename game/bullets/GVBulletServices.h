#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVGameObject;
class GVSkill;
class GVTarget;
class GVUnit;

// What a bullet asks of the units and of the stage when it hits. Units'
// damage, death and armour and the stage's area queries live in other
// subsystems; the bullet reaches them only through these function objects,
// so a hit stays one cheap call per unit and tests can record what a hit
// asked for. An empty function object means the service is not there: the
// bullet then deals nothing through it (and says so once in the log).
struct GVBulletServices {
    // Told the unit and the damage dealt, after the unit's health changed.
    using DamageCallback = std::function<void(GVUnit*, int)>;

    // One area blow around a point; the fields follow the order in which
    // the stage's area damage takes them.
    struct Area {
        int radius = 0;
        int damageMin = 0;
        int damageMax = 0;
        int damageType = 3;
        int army = 0;
        bool explodeUnits = true;
        engine::Value modifier;  // null: no modifiers
        engine::Vec2 centre;
        float penetration = 0.0f;
        int maxCount = -1;  // -1: no limit
        int armorPiercing = 0;
        GVUnit* excluded = nullptr;
        bool includeFlying = true;
        DamageCallback callback;
        int level = 1;
        GVGameObject* source = nullptr;
    };

    // A blow to one unit: (unit, amount, damage type, armour piercing,
    // callback, source, shield penetration); true when damage was dealt.
    std::function<bool(GVUnit*, int, int, int, const DamageCallback&, GVGameObject*, float)>
        receiveDamage;
    // Kills the unit with the named death of its configuration; the
    // callback gets the health it had left.
    std::function<void(GVUnit*, const std::string&, const DamageCallback&)> dieWithDeathConfig;
    // (unit, delta, armour type, raise only) -> the change made.
    std::function<int(GVUnit*, int, int, bool)> modifyArmor;
    std::function<void(const Area&)> damageUnitsInArea;
    // One unit of the army that passes the filter, as a new target record
    // (autoreleased), or null.
    std::function<GVTarget*(int, const std::function<bool(GVUnit*)>&)> findUnit;
    // The damage multiplier of a holder that is a tower; 1 for others.
    std::function<float(GVGameObject*)> holderDamageMultiplier;
    // The reach of a shooter's aim: its tower's attack range and the
    // tower's position when it belongs to one, otherwise its main skill's
    // range and its own position. False when the shooter has neither.
    std::function<bool(GVGameObject*, int&, engine::Vec2&)> shooterRange;
    // A unit the shooter's bullet killed: its extra-gold skill pays.
    std::function<void(GVGameObject*)> payKillReward;

    // A unit a decal leaves: (type, army, spawn skill id, point); answers
    // the unit, or null when none was placed.
    std::function<GVUnit*(const std::string&, int, const std::string&, const engine::Vec2&)>
        spawnUnit;
    // Tells the shooter's skill named by "warn_skill" that its bullet
    // arrived at the target.
    std::function<void(GVSkill*, GVTarget*)> receiveProyectil;

    // The services every bullet uses; the stage connects them.
    static GVBulletServices& get();
    // Logs once per service name that a hit needed a missing service.
    static void reportMissing(const char* name);
};
