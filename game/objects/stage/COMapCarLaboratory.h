#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"

// A car of the scenery that, after a random wait, drives its route ("moves":
// relative legs at "speed" points a second, some turning it about), fades
// out over the last half second of the route, jumps back to its start
// unmirrored, fades in and waits again.
class COMapCarLaboratory : public GVCommonObject {
public:
    static constexpr float kFadeTime = 0.5f;

    static COMapCarLaboratory* create(engine::ValueMap record, const engine::Vec2& position,
                                      GVTarget* target, GVGameObject* source);

    // Refuses (with a log line) a car without a positive "speed".
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void scheduleNextRun();
    // One drive of the route.
    void execAction();

    const engine::Vec2& getStartPosition() const { return startPosition; }

protected:
    COMapCarLaboratory() = default;
    friend class GVCommonObject;

private:
    float speed = 0.0f;
    engine::Vec2 startPosition;
};
