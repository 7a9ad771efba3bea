#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"

// A homing drone: flies straight at its target's hit point, follows the
// target while it walks, leaves a trail of effects behind it, and explodes
// where it arrives: area damage and modifiers on the enemies around it, a
// hit effect, a sound, and its own removal. Its creator must give it a
// target.
class COExplosiveDrone : public GVCommonObject {
public:
    // The straight-line movement's acceleration, in points per second per
    // second.
    static constexpr float kAcceleration = 10000.0f;
    // Squared distance to the destination under which the drone explodes.
    static constexpr float kExplodeDistanceSquared = 15.0f;

    static COExplosiveDrone* create(engine::ValueMap record, const engine::Vec2& position,
                                    GVTarget* target, GVGameObject* source);

    // Creation goes through `initDrone`.
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    virtual bool initDrone(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
                           GVGameObject* source);
    void update(float dt) override;
    void explode();

    bool hasExploded() const { return exploded; }
    const engine::Vec2& getDestination() const { return destination; }
    // The width of the explosion ellipse.
    int getExplosionRange() const;

protected:
    COExplosiveDrone() { joinsUpdate = true; }
    friend class GVCommonObject;

private:
    void updateTrail(float dt);
    void playBodyAnimations(const engine::ValueMap& animations);

    int damageArea = 0;
    float damageAreaMultiplier = 0.0f;
    int damageMin = 0;
    int damageMax = 0;
    int damageType = 0;
    bool exploded = false;
    float initParticleDelay = 0.0f;
    float particleTimer = 0.0f;
    engine::Vec2 destination;
};
