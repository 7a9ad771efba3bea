#pragma once

#include "game/units/GVUnit.h"

// The decoy Lena puts on the map. Everything it does in play comes from its
// record and skills; the class adds transition animations: starting to walk
// plays "animation_walk_start" once before the walk loop, stopping plays
// "animation_walk_end" once before the idle loop (both after the walk
// prefix).
class LenaDummy : public GVUnit {
public:
    void runWalkAnimation() override;
    void runIdleAnimation() override;
    void runWalkLoop();
    void runIdleLoop();
    bool isWalking() const { return walking; }

protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVOwnerTower* owner, int level);
    LenaDummy() = default;

    // Plays the transition `key` names once, then `next`.
    void playTransition(const char* key, void (LenaDummy::*next)());

    bool walking = false;
};
