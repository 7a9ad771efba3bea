#pragma once

#include "game/units/GVUnit.h"

// The hero Dallas: takes the player's move orders like any commanded unit,
// always moves alone (never through a squad) and sets off his
// "dallas_burning_peel_out" skill each time he is sent somewhere. A refused
// order shows only the error feedback, without the out-of-reach sound.
class HeroDallas : public GVUnit {
public:
    bool performActionAt(int actionType, const engine::ValueMap& params,
                         const engine::Vec2& point) override;

protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVOwnerTower* owner, int level);
    HeroDallas() = default;
};
