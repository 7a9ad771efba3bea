#pragma once

#include "game/objects/GVCommonObject.h"

// Plays its "run" once, fades over "fadeout" and leaves; "delay_eruption"
// seconds after it was made it creates its "eruption" record at its own
// place, at its own level, but only if it is still there by then.
class GVCOEruption : public GVCommonObject {
public:
    static GVCOEruption* create(engine::ValueMap record, const engine::Vec2& position,
                                GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void erupt();

protected:
    GVCOEruption() = default;
    friend class GVCommonObject;
};

// A sprite that drifts to "end_position" in "duration" seconds, jumps back
// to "reset_position" and drifts again, for ever, at one speed: the first
// drift, from wherever it was placed, is timed by the share of the span it
// still has to cover.
class GVCOMovingCloud : public GVCommonObject {
public:
    static GVCOMovingCloud* create(engine::ValueMap record, const engine::Vec2& position,
                                   GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void driftToEnd(float seconds);
    void restartDrift();

    // How long the first drift lasts from the cloud's current place.
    float firstDriftTime() const;

protected:
    GVCOMovingCloud() = default;
    friend class GVCommonObject;
};
