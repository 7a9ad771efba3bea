/*
 * Extends the storm cycle with a companion object that lives as long as the storm, and picks the
 * places for single storm objects. The base asks getStormObjectPosition for a place; that takes
 * the busiest node, lets takeNode adjust or refuse it, and answers with the zero point on refusal.
 */
#include "game/objects/stage/COToxicRainController.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/objects/stage/WeatherSupport.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"

using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

COToxicRainController* COToxicRainController::create(ValueMap record, const Vec2& position,
                                                     GVTarget* target, GVGameObject* source) {
    return createInstance<COToxicRainController>(record, position, target, source);
}

void COToxicRainController::startStorm() {
    COStormController::startStorm();
    const Value& record = valueAt(data, "rain_thunder");
    if (record.getType() != Value::Type::MAP) {
        engine::log("Toxic rain: no \"rain_thunder\" record; the storm runs without lightning");
        return;
    }
    ValueMap thunder = record.asValueMap();
    rainThunder = weather::placeObject(
        GameSettings::getInstance()->resolveDefinition(thunder, level), Vec2::ZERO);
}

void COToxicRainController::endStorm() {
    if (GVCommonObject* thunder = rainThunder.get()) thunder->removeFromParentAndCleanup(true);
    rainThunder.reset();
    COStormController::endStorm();
}

int COToxicRainController::takeNode(int path, int busiest, int nodeCount) {
    // On a lane of 100 nodes, 3 becomes 10 and 97 becomes 90. On a lane of 8 the upper bound is -2
    // and wins over the lower one, so clampToLane has to bring the result back onto the lane.
    const int node = weather::clampToLane(
        std::min(std::max(busiest, kEndNodes), nodeCount - kEndNodes), nodeCount);
    std::vector<int>& used = usedNodes[path];
    const bool crowded = std::any_of(used.begin(), used.end(),
                                     [node](int u) { return std::abs(u - node) < kSpacing; });
    if (crowded) return -1;
    used.push_back(node);
    return node;
}

Vec2 COToxicRainController::getStormObjectPosition() {
    BusiestPlace place;
    if (!findBusiestPathNode(place)) return Vec2::ZERO;
    const int node = takeNode(place.path, place.node, place.nodeCount);
    if (node < 0) return Vec2::ZERO;
    return GVStage::current()->getPathNodePosition(place.path, 0, node);
}
