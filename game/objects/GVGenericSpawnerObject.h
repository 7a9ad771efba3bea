#pragma once

#include "engine/base/Value.h"
#include "game/objects/GVCommonObject.h"

// A spawning structure the level places through its custom spawners (a
// cave, a gate): it idles until an event activates it, then plays its
// "run" animation and sounds and may open paths after a delay. The
// activation answers the "action_time" the event waits before its
// spawners start.
class GVGenericSpawnerObject : public GVCommonObject {
public:
    static GVGenericSpawnerObject* create(engine::ValueMap record, const engine::Vec2& position,
                                          GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    float activate(engine::ValueMap config) override;

protected:
    GVGenericSpawnerObject() = default;
    friend class GVCommonObject;
};
