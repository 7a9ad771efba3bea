#pragma once

#include "engine/base/Value.h"
#include "game/level/GVPath.h"
#include "game/objects/GVCommonObject.h"

// Lays a row of common objects along an enemy path: from the path place
// nearest to it (or on its target's path), node by node forward, backward
// or both ways, one row per step on a lane that changes from row to row by
// "spawn_type". "max_objects" counts rows. When the rows are done it fades
// and leaves; one that finds no path place leaves after "delay_to_remove".
class GVCOSpawnOnPath : public GVCommonObject {
public:
    static GVCOSpawnOnPath* create(engine::ValueMap record, const engine::Vec2& position,
                                   GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void configure(const engine::ValueMap& record) override;

    void startSpawning(const engine::Vec2& position);
    gvDataPath findSpawnLocation(const engine::Vec2& position) const;
    // 0 both ways, 1 forward, 2 backward.
    int getSpawnDirection() const;
    engine::Vec2 getSpawnPoint(int path, int lane, int node) const;
    void spawnObjectsAt(const engine::Vec2& point);
    void spawnObject(engine::ValueMap description, const engine::Vec2& point);

    const gvDataPath& getLocation() const { return location_; }
    // The lane of the row after one on `lane`, by the spawn type.
    int nextLane(int lane);

protected:
    GVCOSpawnOnPath() = default;
    friend class GVCommonObject;

private:
    // Answers the number of rows laid.
    int layRows(int direction);
    void scheduleRemoval(float wait);

    engine::Value description_;
    gvDataPath location_;
    int spawnType_ = 0;
    int alternatingSide_ = 2;
    bool started_ = false;
    // Length of the spawner's own "run"; negative without "animations".
    float runLength_ = -1.0f;
};
