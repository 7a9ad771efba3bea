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
    static GVGenericSpawnerObject* create(const engine::ValueMap& data, GVTarget* target,
                                          GVGameObject* source, const engine::Vec2& position);
    // Makes the common-object factory build this class for the key
    // "spawner"; calling it again changes nothing.
    static void registerWithFactory();

    bool initWithDefinition(const engine::ValueMap& data, GVTarget* target, GVGameObject* source,
                            const engine::Vec2& position) override;
    float activate(const engine::ValueMap& config) override;

protected:
    GVGenericSpawnerObject() = default;
};
