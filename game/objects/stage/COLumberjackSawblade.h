#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"

class GVUnit;
namespace engine {
class FiniteTimeAction;
}

// The saw blade the lumberjack throws: it hops out of the tower, rolls at
// "speed" to the lane-0 point of the node where its target will be, digs in,
// spins for "duration" seconds cutting the enemies inside its ellipse every
// "tick_time" seconds (at most "max_units" a cut), then pulls out and goes.
// Timing and damage come from the stats data's "whirlwind" map when the
// tower's upgrades give one, else from its own (per-level) data.
class COLumberjackSawblade : public GVCommonObject {
public:
    static constexpr float kHopTime = 0.5f;
    static constexpr float kPredictionTime = 0.7f;
    static constexpr float kSoundFade = 0.2f;

    static COLumberjackSawblade* create(engine::ValueMap record, const engine::Vec2& position,
                                        GVTarget* target, GVGameObject* source);

    // Refuses (with a log line) a blade without a positive "speed".
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    void chaseTarget();
    void arriveAtTarget();
    void startRun();
    void scheduleTick();
    void onTick();
    void finishRun();
    bool hitUnit(GVUnit* unit);

    float getTickTime() const { return tickTime; }
    float getDuration() const { return duration; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    int getMaxUnits() const { return maxUnits; }
    int getCuts() const { return cuts; }

protected:
    COLumberjackSawblade() = default;
    friend class GVCommonObject;

private:
    void readValues();
    // One cut of the enemies in range.
    void cut();
    void runThen(engine::FiniteTimeAction* action, void (COLumberjackSawblade::*next)());

    float tickTime = 0.0f;
    int maxUnits = 0;
    int range = 0;
    int damageMin = 0;
    int damageMax = 0;
    int damageType = 0;
    float duration = 0.0f;
    float speed = 0.0f;
    // Cutting ticks run so far.
    int cuts = 0;
};
