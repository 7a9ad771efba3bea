#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/core/GVWeak.h"
#include "game/objects/GVCommonObject.h"

// Puts one unit ("unit") at its position in a stage layer ("layer", the
// entities layer by default) as a plain child: it joins no army, so no
// query of the stage ever finds it. A bat hanging over the Brella stage.
class COUndergroundBrellaStageBat : public GVCommonObject {
public:
    static COUndergroundBrellaStageBat* create(engine::ValueMap record,
                                               const engine::Vec2& position, GVTarget* target,
                                               GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

protected:
    COUndergroundBrellaStageBat() = default;
    friend class GVCommonObject;
};

// Lets a rat run along the bottom edge of the screen, in front of the stage,
// every "cooldown_min" to "cooldown_max" seconds of fight.
class COUndergroundRatController : public GVCommonObject {
public:
    static constexpr float kEdgeMargin = 50.0f;
    static constexpr int kRatZ = -10;

    static COUndergroundRatController* create(engine::ValueMap record, const engine::Vec2& position,
                                              GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;
    void runRat();

    GVGameObject* getRat() const { return rat.get(); }
    float getRatTimer() const { return ratTimer; }

protected:
    COUndergroundRatController() { joinsUpdate = true; }
    friend class GVCommonObject;

private:
    float cooldownMin = 0.0f;
    float cooldownMax = 0.0f;
    float ratTimer = 2147483648.0f;
    // Owned by the HUD layer.
    GVWeak<GVGameObject> rat;
};
