#pragma once

#include "game/objects/GVCommonObject.h"

// Scatters "amount" common objects on an ellipse of width "range" around a
// centre: where its target will be on its path 2 s from now, or its own
// position without a target. Each object waits its own random delay; the
// spawner leaves 2.5 s after it starts, and what has not spawned by then
// never does.
class GVCOSpawnOnRange : public GVCommonObject {
public:
    static GVCOSpawnOnRange* create(engine::ValueMap record, const engine::Vec2& position,
                                    GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    void spawnAll();
    void spawnInRange(int count, int range, int offset, int angleStep, const engine::Vec2& centre);
    void spawnObject(const engine::Vec2& point);

    // The centre of the ring as `spawnAll` takes it.
    engine::Vec2 findCentre();

protected:
    GVCOSpawnOnRange() = default;
    friend class GVCommonObject;

private:
    float minDelay_ = 0.0f;
    float maxDelay_ = 0.0f;
};
