#pragma once

#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"

// A large fog sprite that drifts slowly to the right over "distance" points
// in "duration" seconds, fading out in the last second of each pass and in
// during the first second of the next, for as long as the stage runs. Its
// first pass starts at a random point of the way, so that fogs placed side
// by side are out of step.
class COSwampFog : public GVCommonObject {
public:
    static COSwampFog* create(engine::ValueMap record, const engine::Vec2& position,
                              GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;

    // One pass from the present position to the right end, lasting `time`.
    void drift(float time);
    void restartDrift();

    const engine::Vec2& getOrigin() const { return origin; }
    bool hasStarted() const { return started; }

protected:
    COSwampFog() { joinsUpdate = true; }
    friend class GVCommonObject;

private:
    engine::Vec2 origin;
    bool started = false;
};
