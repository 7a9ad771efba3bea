#pragma once

#include <map>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"

class GVUnit;

// An invisible controller that, while a wave is fought, drops anomalies (the
// common object of its "object" record) on the paths a little ahead of where
// the enemies crowd: every random cooldown it finds on each path the node
// where most counted enemies walk, moves "anomalie_nodes_to_target" nodes on,
// keeps "safe_nodes" free at both ends of the lane, and places one object
// there unless it falls too near one placed earlier in the same cycle. The
// cooldown does not run during build phases.
class COAnomaliesController : public GVCommonObject {
public:
    static COAnomaliesController* create(engine::ValueMap record, const engine::Vec2& position,
                                         GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;

    // One cycle: places the objects and re-arms the cooldown.
    void spawnAnomalies();
    // The accepted points of one cycle, lowest path first. A cycle stops
    // after "max_spawns" accepted points (0: no cap).
    std::vector<engine::Vec2> chooseSpawnPositions();
    // The chosen node's point on lane 0 of the path; false when the lane is
    // too short to keep its safe nodes.
    bool pickNodePosition(int path, std::vector<int> nodes, engine::Vec2& out) const;
    // Whether an enemy counts toward the crowds.
    bool canTargetUnit(GVUnit* unit) const;

    float getSpawnTimer() const { return spawnTimer; }

protected:
    COAnomaliesController() { joinsUpdate = true; }
    friend class GVCommonObject;

private:
    void armTimer();

    float cooldownMin = 0.0f;
    float cooldownMax = 0.0f;
    float spawnTimer = 0.0f;
    int nodesToTarget = 0;
    int safeNodes = 0;
    int maxSpawns = 0;
    // Read from the data but unused: the crowd window stays 5 nodes.
    int nodesOffsetSearch = 0;
};
