#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimation.h"

class GVBullet;
class GVTarget;
class GVUnit;

// The ordinary attack of a shooting tower ("range"): it picks enemies inside
// the tower's range ellipse, plays the tower's and the shooter's attack
// animations and, at the action time, fires one bullet per shot through the
// bullet factory at its target (or one per listed target with several
// targets allowed).
//
// With "pre_charge" a tower with nothing in range makes bullets that wait on
// the tower, up to a limit; the next shot at a live target sends them all at
// once instead of a new one. The skill retains the waiting bullets.
class GVSkillTowerSimpleAnimationRange : public GVSkillTowerSimpleAnimation {
public:
    // Autoreleased; null when the record is refused.
    static GVSkillTowerSimpleAnimationRange* create(GVGameObject* owner, engine::ValueMap record);

    ~GVSkillTowerSimpleAnimationRange() override;

    // --- Overrides ---
    // The base record, then the range, the health band and pre-charging.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The base start conditions and a successful target search (or room
    // for one more charged bullet).
    bool canStart() override;
    void start() override;
    // The shot: releases the charged bullets, or fires new ones.
    void execAction() override;
    // The base filter, then the range ring around the tower, the tower's own
    // attached units and the health band.
    bool isValidTarget(GVUnit* unit) override;
    // The base level values, then the flight time, the charge limit and the
    // health band of the level stats.
    void loadLevelValues() override;
    // "action_time_charge" for a shot that releases charged bullets.
    float getActionTime() override;

    // --- Operations of the family ---
    // Where the next bullet starts (for a charged bullet: in the tower's
    // own space).
    virtual engine::Vec2 getShootOrigin();
    // Whether the bullets land on the floor, so that aiming leads the unit.
    virtual bool isProjectileTowardsFloor();

    // Adds a fired bullet to the stage.
    void placeBullet(GVBullet* bullet);
    // Replaces the damage keys of a bullet configuration by those of
    // `stats` ("damage", else "damage_min" and "damage_max").
    static void overrideDamage(engine::ValueMap& configuration, const engine::ValueMap& stats);

    // --- Plain reads ---
    float getFlightTime() const { return flightTime; }
    bool isPreChargeOn() const { return preChargeOn; }
    int getChargeLimit() const { return chargeLimit; }
    const std::vector<GVBullet*>& getChargedBullets() const { return chargedBullets.items(); }
    int getMaxHpTarget() const { return maxHpTarget; }
    int getMinHpTarget() const { return minHpTarget; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSimpleAnimationRange() = default;

    // The range ring around `centre`, the tower's own attached units and
    // the health band.
    bool isInRangeRingOf(GVUnit* unit, const engine::Vec2& centre);
    // The pre-charging and lost-target steps before a shot; false when the
    // shot ends there (charged bullets released, or the charge is full).
    bool prepareShot();
    // True when the next shot releases charged bullets at a target.
    bool releasesCharge() const;
    // The shots of "proyectile" (one target) and of "proyectiles".
    void shootSingle();
    void shootList();
    // The bullet configuration adjusted by the level stats.
    void applyStatsToSingle(engine::ValueMap& configuration);
    void applyStatsToListEntry(engine::ValueMap& configuration);
    void releaseChargedBullets();

    // Fields in declaration order.
    float flightTime = 0.0f;
    bool preChargeOn = false;
    int chargeLimit = 0;
    GVRetainedList<GVBullet> chargedBullets;
    int maxHpTarget = 0;
    int minHpTarget = 0;
    // The record key of the bullet's start offset; a mirrored shot chooses
    // another.
    std::string shootPositionKey = "shoot_position";
};
