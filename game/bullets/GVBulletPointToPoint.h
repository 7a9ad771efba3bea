#pragma once

#include "engine/base/Vec2.h"
#include "game/bullets/GVBullet.h"

// A bullet that flies from its shooter to an aim point fixed at launch with
// one timed (optionally eased) move, and hits when the move ends. The flight
// is an action sequence, so pausing the bullet's actions pauses it; the
// update only spins the sprite and trails particles.
class GVBulletPointToPoint : public GVBullet {
public:
    GVBulletPointToPoint() = default;

    void update(float dt) override;
    bool init(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter, int level,
              float x, float y) override;
    void updateDestination() override;
    engine::Vec2 getTravelDirection() override { return destination - getPosition(); }
    // Deals its damage at the aim point (or to the unit) and removes the
    // bullet in the same call.
    void hit() override;

    float getMoveDuration() const { return moveDuration; }

protected:
    void straightHit();

    float moveDuration = 0.0f;
    float keptHeight = 0.0f;
};

// A strike from the sky: the bullet rises out of view above its shooter and,
// on arrival, drops its "proyectile" from the top of the screen onto a point
// near the aim.
class GVBulletFromSky : public GVBulletPointToPoint {
public:
    GVBulletFromSky() = default;

    void updateDestination() override;
    void hit() override;

    const engine::Vec2& getGroundPoint() const { return groundPoint; }

private:
    engine::Vec2 groundPoint;
};
