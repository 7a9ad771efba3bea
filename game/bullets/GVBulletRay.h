#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/bullets/GVBullet.h"
#include "game/core/GVWeak.h"

// A beam: a sprite anchored at the shooter and stretched to its target,
// which stays for a duration, follows the target, and deals its damage in
// ticks (or heals, or applies modifiers to an area). It carries an effect
// at its root and effect objects at its end, and leaves with an out
// animation or a fade.
class GVBulletRay : public GVBullet {
public:
    // Ticks of a plain ray without "damage_times".
    static constexpr int kDefaultTicks = 3;

    GVBulletRay() = default;

    void update(float dt) override;
    bool init(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter, int level,
              float x, float y) override;
    void runStartAnimation() override;
    void updateDestination() override;
    float getAngleToDestination() override;
    // One tick of the beam; runs every step.
    void hit() override;
    void runTravelAnimation() override;
    // Ends the beam: at once, or after its out animation or fade.
    void stopBullet() override;
    void setLevel(int level) override;
    // As setLevel; options with "hit_animation" loop that animation on the
    // objects the ray carries at its end.
    virtual void setLevel(int level, const engine::ValueMap& options);
    bool canBounceTo(GVUnit* unit) override;
    void removeBullet() override;
    engine::Vec2 getPositionXY() const override { return aimPoint() + destinationOffset; }

    bool isStarted() const { return started; }
    bool isFinished() const { return finished; }
    float getTickInterval() const { return tickInterval; }
    float getTickMultiplier() const { return tickMultiplier; }
    int getUpgradeCount() const { return upgradeCount; }
    const engine::Vec2& getRayVector() const { return rayVector; }

private:
    engine::Vec2 aimPoint() const;
    void startEffects();
    void placeHitObjects();
    void tickUnit(GVUnit* unit);

    engine::Vec2 destinationOffset;
    engine::Vec2 rayVector;
    GVWeak<GVGameObject> originEffect;
    std::vector<GVWeak<GVGameObject>> attached;
    bool damageOnFirstHit = false;
    bool instakillRolled = false;
    bool started = false;
    float tickInterval = 0.0f;
    float tickTimer = 0.0f;
    bool damageOverTime = false;
    bool healOverTime = false;
    float healPercentage = 0.0f;
    int healPoints = 0;
    bool finished = false;
    // The first tick leaves the first-contact decal, started or not.
    bool firstContactDone = false;
    // Until an area ray has shown its hit effects ("hit_first_time").
    bool firstEffectsPending = true;
    bool liveForever = false;
    int upgradeTicks = 0;
    int tickCounter = 0;
    int upgradeCount = 1;
    float tickMultiplier = 1.0f;
    int multiplierEntries = 1;
};
