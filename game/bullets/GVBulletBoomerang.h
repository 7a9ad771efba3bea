#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "game/bullets/GVBullet.h"
#include "game/uikit/GVRetainedList.h"

// Thrown out past its target to the edge of the shooter's range and back to
// where it left. It never hits one target: every damage tick it sweeps the
// units around it, damaging each at most once per leg.
class GVBulletBoomerang : public GVBullet {
public:
    // Distance at which the speed and the overshoot keys have no effect.
    static constexpr float kNeutralDistance = 125.0f;

    GVBulletBoomerang() = default;
    ~GVBulletBoomerang() override;

    void update(float dt) override;
    void forgetObject(GVGameObject* object) override;
    // Refuses (with a log line) a throw that would never come back.
    bool init(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter, int level,
              float x, float y) override;
    void runStartAnimation() override;
    void updateDestination() override;
    void removeBullet() override;
    // A boomerang held idle is thrown from where it is launched.
    void launch(GVTarget* target, engine::Node* layer) override;

    // Turn at the far point: units may be hit again on the way back.
    void onTurn();
    void sweepUnit(GVUnit* unit);

    float getSpeed() const { return speed; }
    float getFlightDuration() const { return flightTime; }
    float getDamageMultiplier() const { return damageMultiplier; }
    const std::vector<GVUnit*>& getUnitsHit() const { return unitsHit.items(); }
    const engine::Vec2& getStartPoint() const { return startPoint; }

private:
    // Runs the flight out to the destination and back; false (with a log
    // line) when the speed would never bring it back.
    bool throwFromHere();

    float speed = 0.0f;
    float damageTick = 0.0f;
    float tickTimer = 0.0f;
    int sweptArmy = 0;
    GVRetainedList<GVUnit> unitsHit;
    float damageMultiplier = 1.0f;
};
