// Putting units into play on the level's paths.

#include <algorithm>

#include "engine/base/Log.h"
#include "game/level/GVLayerEntities.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

GVUnit* GVLayerEntities::createUnitOnPath(const std::string& type, int64_t pathAndLane, int node,
                                          int army, int gems, int walkDirection, float x,
                                          float y) {
    const int pathIndex = static_cast<int>(pathAndLane & 0xffffffff);
    const int laneIndex = static_cast<int>(pathAndLane >> 32);
    const std::shared_ptr<GVPath> path = getPath(pathIndex);
    const GVLanePtr lane = path && laneIndex >= 0 ? path->getLane(static_cast<size_t>(laneIndex))
                                                  : nullptr;
    if (!lane || lane->empty()) {
        engine::log("GVLayerEntities: no lane %d on path %d for a \"%s\"", laneIndex, pathIndex,
                    type.c_str());
        return nullptr;
    }
    const int last = static_cast<int>(lane->size()) - 1;
    const int at = std::clamp(node, 0, last);
    const engine::Vec2 start = (x == 0.0f && y == 0.0f) ? (*lane)[static_cast<size_t>(at)]
                                                        : engine::Vec2(x, y);
    GVUnit* unit = GVUnitFactory::getInstance()->createUnit(type, nullptr, army, gems,
                                                            walkDirection, 1, start);
    if (unit == nullptr) return nullptr;
    // The unit heads for the node after the one it stands on.
    unit->setPathPosition(gvDataPath{pathIndex, laneIndex, std::min(at + 1, last)});
    unit->updatePathMarginFlag();
    return unit;
}

GVUnit* GVLayerEntities::spawnUnit(const std::string& type, int64_t pathAndLane, int node,
                                   int army, int walkDirection, bool runSpawnSkill, int gems,
                                   float x, float y, bool withoutGold,
                                   const std::string& spawnSkillId) {
    GVUnit* unit = createUnitOnPath(type, pathAndLane, node, army, gems, walkDirection, x, y);
    if (unit == nullptr) return nullptr;
    if (withoutGold) unit->clearGold();
    // Spawn skills (units that burst out of the ground and the like) come
    // with the movement skills; until then a unit walks from its node.
    (void)runSpawnSkill;
    (void)spawnSkillId;
    if (army != 1) addEnemy(unit);
    if (unit->getParent() == nullptr) addChild(unit);
    return unit;
}
