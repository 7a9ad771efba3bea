#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"
#include "game/skillcore/GVSkillUnitAnimation.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"

class GVBullet;

// A ranged attack that keeps a posture: the unit sets up (the cast), then
// stands in its "animation_loop" and fires a shot every "cooldown_shoot"
// seconds whenever it finds targets, turning toward its path every 5 s.
// Moving, a melee block or a move order ends it with "animation_end". Each
// shot is the ranged attack's own firing.
class GVSkillUnitAnimationPreparation : public GVSkillUnitAnimationRange {
public:
    static GVSkillUnitAnimationPreparation* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    void updateCooldown() override;
    bool canStart() override;
    void finish() override;
    // Both end the preparation; a move order is refused while it ends.
    bool onBlocked() override;
    bool preventsMoving() override;
    // The prepared loop, repeated until something ends it.
    void playNextAnimation() override;

    void shoot();
    // Turns a mirrored unit back toward the start of its path when that
    // lies to its right.
    void faceAlongPath();
    void endPreparation();

    bool isPreparing() const { return preparing; }
    float getShootTimer() const { return shootTimer; }
    float getPathCheckTimer() const { return pathCheckTimer; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationPreparation() = default;

    bool preparing = false;
    float shootTimer = 0.0f;
    float cooldownShoot = 0.0f;
    float pathCheckTimer = 5.0f;
    float pathCheckInterval = 5.0f;
    // The end animation runs; a second order must not start it again.
    bool ending = false;
};

// A ranged attack that charges while nothing is in range: each cast parks a
// projectile at a free one of "shoot_positions" around the unit until every
// position holds one; a cast with a target fires every parked projectile at
// it at once (and frees the positions), or with none parked creates one and
// fires it.
class GVSkillUnitAnimationRangeWithCharge : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationRangeWithCharge* create(GVGameObject* owner,
                                                       engine::ValueMap record);
    ~GVSkillUnitAnimationRangeWithCharge() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;
    // Parked projectiles leave the game with their unit.
    void onOwnerRemoved() override;

    // The unit's anchor point plus a random free parking position (the
    // anchor point itself when there is none).
    virtual engine::Vec2 getShootPosition();
    // The "proyectile" map, or an entry of the list picked by priority.
    engine::ValueMap chooseProjectile();

    const std::vector<GVBullet*>& getChargedBullets() const { return chargedBullets.items(); }
    size_t getFreeShootPositions() const { return shootPositions.size(); }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationRangeWithCharge() = default;

    engine::ValueVector shootPositions;
    GVRetainedList<GVBullet> chargedBullets;
    int shootPositionIndex = -1;
    bool hasShootAnimation = true;
};
