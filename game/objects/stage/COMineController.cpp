/*
 * Everything is laid inside init: the amount is settled for the level, the nearest path node is
 * looked up, and a switch on the amount lays rows of mines around that node. A row is tested for a
 * block before its lanes are used, and each mine gets a copy of the "mine" record with this
 * controller's stats written over it. Placed and exploded mines are counted, and the controller
 * destroys itself when the counts meet.
 */
#include "game/objects/stage/COMineController.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/objects/stage/WeatherSupport.h"
#include "game/uikit/GVUtils.h"

using engine::isPresent;
using engine::Value;
using engine::valueAt;
using engine::ValueMap;
using engine::Vec2;

namespace {

// How far from the point the mine controller looks for a path node.
constexpr int kPathReach = 25;
// The largest diameter of a mine's scatter around its node.
constexpr int kScatter = 5;

}  // namespace

COMineController* COMineController::create(ValueMap record, const Vec2& position, GVTarget* target,
                                           GVGameObject* source) {
    return createInstance<COMineController>(record, position, target, source);
}

bool COMineController::init(ValueMap record, Vec2 position, GVTarget* target,
                            GVGameObject* sourceObject) {
    if (!GVCommonObject::init(std::move(record), position, target, sourceObject)) return false;
    setVisible(false);
    amount =
        isPresent(data, "amount") ? GVUtils::getIntForLevel(level, valueAt(data, "amount")) : 0;
    placeMines(position);
    return true;
}

bool COMineController::isBlocked(int node) const {
    // A missing stage or a negative path counts as blocked, which is what lets mineAt use the
    // stage without a test of its own.
    GVStage* scene = GVStage::current();
    return scene == nullptr || pathPosition.path < 0 ||
           scene->isPathNodeBlocked(pathPosition.path, node, true);
}

void COMineController::mineAt(int lane, int node) {
    pathPosition.subpath = lane;
    createMine(GVStage::current()->getPathNodePosition(pathPosition.path, lane, node));
}

void COMineController::placeMines(const Vec2& point) {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return;
    // Blocked nodes are found too: the pattern tests each of its rows.
    pathPosition = scene->findNearestPathNode(point, kPathReach, false, 0, true, false);
    // The path position is already stored here, even when the amount lies outside the patterns and
    // nothing is laid.
    if (amount < 3 || amount > 6) return;
    if (!isPresent(data, "mine") || valueAt(data, "mine").getType() != Value::Type::MAP) {
        engine::log("mine_controller: no \"mine\" record; no mine laid");
        return;
    }
    const int n = pathPosition.node;
    // Copied first, because mineAt overwrites the subpath for each mine it lays.
    const int l0 = pathPosition.subpath;
    const int b = valueAt(data, "nodes_between_objects").asInt();
    // Each row of the pattern: its node and the lanes laid there.
    const auto row = [this](int node, std::initializer_list<int> lanes) {
        if (isBlocked(node)) return;
        for (const int lane : lanes) mineAt(lane, node);
    };
    switch (amount) {
        case 3:
            row(n, {l0, 1, 2});
            break;
        case 4:
            row(n, {1, 2});
            row(n + b, {0});
            row(n - b, {0});
            break;
        case 5:
            row(n, {l0});
            row(n + b, {1, 2});
            row(n - b, {1, 2});
            break;
        default: {
            // Four rows, with none at the node itself. For b = 10, h is 5 and g is 15, so the rows
            // lie at -15, -5, 5 and 15, ten nodes apart; an odd b = 7 gives -10, -3, 3 and 10, as
            // h rounds down.
            const int h = b / 2;
            const int g = h + b;
            row(n - h, {1, 2});
            row(n + h, {1, 2});
            row(n + g, {0});
            row(n - g, {0});
            break;
        }
    }
}

void COMineController::createMine(const Vec2& point) {
    ValueMap record = valueAt(data, "mine").asValueMap();
    const ValueMap stats = getCustomData();
    if (!stats.empty()) {
        if (isPresent(stats, "duration")) record["duration"] = valueAt(stats, "duration").asFloat();
        // Both damage bounds hang on damage_min: stats with damage_max alone leave the record's
        // damage as it is.
        if (isPresent(stats, "damage_min")) {
            record["damage_min"] = valueAt(stats, "damage_min").asInt();
            record["damage_max"] = valueAt(stats, "damage_max").asInt();
        }
    }
    record["level"] = level;
    const float u = GVUtils::randomUnit();
    const int g = GVUtils::randomInt(-kScatter, kScatter);
    // The 0.7 shortens one of the two radii, and the cast drops the fraction: g = -5 gives -3.5,
    // then -3.
    const Vec2 at = GVUtils::pointOnEllipse(
        static_cast<int>(u * 360.0f), static_cast<int>(0.7f * static_cast<float>(g)), g, point);
    // Placed on the entities layer when "layer" is absent: unplaced, a mine would never explode.
    GVCommonObject* mine = weather::placeObject(record, at);
    // A mine that could not be placed is not counted, or the exploded count could not reach the
    // placed one.
    if (mine == nullptr) return;
    mine->caller = this;
    ++placedCount;
}

void COMineController::onMineExploded() {
    ++explodedCount;
    if (explodedCount >= placedCount) destroy();
}
