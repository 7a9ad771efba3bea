/*
 * Runs a timed cycle that picks points on the enemy paths and places an object at each. `update`
 * counts the timer down and calls `spawnAnomalies`, which re-arms it and asks
 * `chooseSpawnPositions` for the points. That method groups the enemies `canTargetUnit` admits by
 * path and lets `pickNodePosition` turn each group into one point. The settings come from the
 * `data` record: some are cached in `init`, the others are read anew in each cycle.
 */
#include "game/objects/stage/COAnomaliesController.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/objects/CommonObjectSupport.h"
#include "game/objects/stage/WeatherSupport.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using common_objects::listsName;
using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

COAnomaliesController* COAnomaliesController::create(ValueMap record, const Vec2& position,
                                                     GVTarget* target, GVGameObject* source) {
    return createInstance<COAnomaliesController>(record, position, target, source);
}

bool COAnomaliesController::init(ValueMap record, Vec2 position, GVTarget* target,
                                 GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    setVisible(false);
    cooldownMin = valueAt(data, "cooldown_min").asFloat();
    cooldownMax = valueAt(data, "cooldown_max").asFloat();
    nodesToTarget = valueAt(data, "anomalie_nodes_to_target").asInt();
    safeNodes = valueAt(data, "safe_nodes").asInt();
    maxSpawns = valueAt(data, "max_spawns").asInt();
    nodesOffsetSearch = valueAt(data, "nodes_offset_search").asInt();
    // Must follow the reads of both cooldown bounds, which it draws between. The first cycle
    // therefore waits a full cooldown as well.
    armTimer();
    return true;
}

void COAnomaliesController::armTimer() {
    spawnTimer = GVUtils::randomFloat(cooldownMin, cooldownMax);
}

void COAnomaliesController::update(float dt) {
    GVGameObject::update(dt);
    GVStage* scene = GVStage::current();
    // Returning before the subtraction freezes the timer between waves instead of resetting it:
    // with 4 seconds left when a build phase begins, 4 are left when the next wave starts.
    if (scene == nullptr || scene->isPreWave()) return;
    spawnTimer -= dt;
    // At most one cycle runs per update, and the overshoot is dropped: a timer at 0.01 with a `dt`
    // of 0.05 falls to -0.04, then a fresh draw replaces it.
    if (spawnTimer <= 0.0f) spawnAnomalies();
}

bool COAnomaliesController::canTargetUnit(GVUnit* unit) const {
    if (unit->isBoss() || unit->isWarlord() || unit->isDead() || unit->isFlying()) return false;
    const std::string type = valueAt(unit->getData(), "type").asString();
    // The exclusion is tested first, so a type named in both lists is not counted. Without an
    // include list, every type that is not excluded may count.
    if (listsName(valueAt(data, "excludes_units_targets"), type)) return false;
    const Value& include = valueAt(data, "include_units_targets");
    if (isPresent(include) && !listsName(include, type)) return false;
    const Value& fills = valueAt(data, "custom_fills");
    if (fills.getType() != Value::Type::MAP) return true;
    // All the listed states must match: a fill of true needs the state value 1 and a fill of false
    // needs 0. One mismatch rules the unit out.
    for (const auto& [name, wanted] : fills.asValueMap()) {
        if (!unit->hasStateValue(name, wanted.asBool() ? 1 : 0)) return false;
    }
    return true;
}

bool COAnomaliesController::pickNodePosition(int path, std::vector<int> nodes, Vec2& out) const {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    const auto lanePath = layer != nullptr ? layer->getPath(path) : nullptr;
    if (lanePath == nullptr || lanePath->getLaneCount() == 0) return false;
    const int count = lanePath->getNodeCount();
    // A lane shorter than its safe stretch has no node to use.
    if (count - safeNodes < 0 || count == 0) return false;
    const int best = weather::findBusiestNode({{path, std::move(nodes)}}).node;
    // With 50 nodes, 5 safe nodes and 8 nodes to move on, a busiest node of 10 gives 18, while 44
    // gives 52, which is cut to 45. With no safe nodes the upper bound equals the node count, so
    // the result still passes through `clampToLane` before the lookup.
    const int chosen = std::min(count - safeNodes, std::max(best + nodesToTarget, safeNodes));
    out = scene->getPathNodePosition(path, 0, weather::clampToLane(chosen, count));
    return true;
}

std::vector<Vec2> COAnomaliesController::chooseSpawnPositions() {
    std::vector<Vec2> accepted;
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return accepted;
    const engine::Vector<GVTarget*> records = scene->getUnitsInRange(
        0, 0, 0, [this](GVUnit* unit) { return canTargetUnit(unit); }, false, false);
    // An ordered map, so paths are tried from the lowest number up, and the lower path keeps its
    // point when two fall too close. A path without counted enemies gets no entry and so no
    // object.
    std::map<int, std::vector<int>> nodesByPath;
    for (GVTarget* record : records) {
        const gvDataPath& place = record->getPathPosition();
        if (place.path >= 0) nodesByPath[place.path].push_back(place.node);
    }
    const float spacing = valueAt(data, "distance_between_objects").asFloat();
    for (auto& [path, nodes] : nodesByPath) {
        // The cap counts accepted points only; a path that yields no point, or one that is too
        // close, does not use up a place.
        if (maxSpawns > 0 && static_cast<int>(accepted.size()) >= maxSpawns) break;
        Vec2 point;
        if (!pickNodePosition(path, std::move(nodes), point)) continue;
        const bool crowded = std::any_of(accepted.begin(), accepted.end(), [&](const Vec2& other) {
            // The comparison is strict: with a spacing of 100, a point 80 away from an accepted
            // one is dropped and a point exactly 100 away is kept.
            return point.distance(other) < spacing;
        });
        if (!crowded) accepted.push_back(point);
    }
    return accepted;
}

void COAnomaliesController::spawnAnomalies() {
    // Re-arms before the record is checked. If the early return below left the timer expired,
    // every later update in the wave would run the cycle and log again.
    armTimer();
    const Value& object = valueAt(data, "object");
    if (object.getType() != Value::Type::MAP) {
        engine::log("anomalies_controller: no \"object\" record; nothing placed");
        return;
    }
    for (const Vec2& point : chooseSpawnPositions())
        weather::placeObject(object.asValueMap(), point);
}
