#pragma once

#include "game/objects/GVCommonObject.h"

// A word of feedback ("text", one of a list at random) in a coloured,
// outlined label that bounces twice, stays half a second, fades and leaves:
// 1.05 s in all, at a random whole tilt of up to 21 degrees either way.
class GVCOPop : public GVCommonObject {
public:
    static GVCOPop* create(engine::ValueMap record, const engine::Vec2& position, GVTarget* target,
                           GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

protected:
    GVCOPop() = default;
    friend class GVCommonObject;
};

// A puff: a sprite frame at a random angle and size that fades and swells a
// little on every simulation step until it is faint, then leaves. Its pace
// is per step, not per second.
class GVCOSmoke : public GVCommonObject {
public:
    static GVCOSmoke* create(engine::ValueMap record, const engine::Vec2& position,
                             GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;

    float getFadeRate() const { return fadeRate_; }
    float getGrowthRate() const { return growthRate_; }

protected:
    GVCOSmoke() { joinsUpdate = true; }
    friend class GVCommonObject;

private:
    float fadeRate_ = 0.0f;    // share of full opacity lost per step
    float growthRate_ = 0.0f;  // scale added to each axis per step
};
