#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "game/bullets/GVBullet.h"
#include "game/core/GVWeak.h"

// A stream of fire: the bullet sends out "flames" sprites one after the
// other, all travelling in a straight line to the aim point fixed at launch;
// the bullet itself is the last flame. The first flame to arrive makes the
// bullet hit, once.
class GVBulletFlame : public GVBullet {
public:
    GVBulletFlame() = default;

    void update(float dt) override;
    bool init(const engine::ValueMap& record, GVTarget* target, GVGameObject* shooter, int level,
              float x, float y) override;
    void runStartAnimation() override {}
    void updateDestination() override;

    void emitFlame();
    void emitLastFlame();

    const engine::Vec2& getVelocity() const { return velocity; }
    bool isHitDone() const { return hitDone; }
    size_t getFlamesInFlight() const { return flames.size(); }

private:
    void moveFlames();

    engine::Vec2 velocity;
    // Flames in flight, the bullet itself last once it has joined; a flame
    // removed from play by someone else reads null and is skipped.
    std::vector<GVWeak<GVGameObject>> flames;
    bool hitDone = false;
    bool lastEmitted = false;
};
