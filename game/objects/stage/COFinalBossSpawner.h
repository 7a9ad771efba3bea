#pragma once

#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"

// The place where the last stage's boss enters. It shows nothing and does
// nothing by itself: the level gives it the skill that brings the boss in
// on the first wave and swaps it for its second form on the fifth, and
// that skill reads this object's position and runs its timers on it.
class COFinalBossSpawner : public GVCommonObject {
public:
    static COFinalBossSpawner* create(engine::ValueMap record, const engine::Vec2& position,
                                      GVTarget* target, GVGameObject* source);

protected:
    COFinalBossSpawner() = default;
    friend class GVCommonObject;
};
