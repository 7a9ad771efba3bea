#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVGameObject.h"

// A shooter figure standing on a tower. The tower's shooting skills turn it
// up or down toward its target, play its shot animations, mirror it and ask
// it where a projectile leaves it.
class GVTowerUnit : public GVGameObject {
public:
    // A shooter from its entry of the tower's "shooters" list; autoreleased,
    // or null when its record is refused.
    static GVTowerUnit* create(const engine::ValueMap& data);

    bool initShooter(const engine::ValueMap& data);
    // Back to the idle loop that matches the facing.
    void runIdleAnimation();
    // Stops every action and loops the named animation.
    void playLoopAnimation(const std::string& name);
    bool isFlipOnShoot() const { return flipOnShoot; }
    // Where a projectile leaves the shooter, in its own coordinates, for its
    // mirroring and facing.
    engine::Vec2 getShootPosition() const;
    bool isFacingDown() const { return facingDown; }
    void setFacingDown(bool value) { facingDown = value; }

protected:
    GVTowerUnit() = default;

    bool facingDown = false;
    bool flipOnShoot = false;
    engine::Vec2 shootPosition;
    engine::Vec2 shootPositionFlipped;
    engine::Vec2 shootPositionUp;
    engine::Vec2 shootPositionUpFlipped;
};
