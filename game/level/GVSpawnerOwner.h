#pragma once

#include <string>

#include "engine/base/Value.h"

// What the level's custom spawners ask of the stage object linked to them
// (a cave, a gate, any common object a level event names): the common
// objects answer it, so the spawners need not know their class.
class GVSpawnerOwner {
public:
    // Starts the object's triggered action and returns how long it lasts in
    // seconds.
    virtual float activate(engine::ValueMap config) = 0;
    // A named notification from the spawner linked to the object ("spawnFx"
    // after a spawn, "finalSpawnEnded").
    virtual void onSpawnerEvent(const std::string& name) = 0;

protected:
    ~GVSpawnerOwner() = default;
};
