/*
 * Puts weather objects on the stage and works out where units crowd together along the paths. The
 * functions share no state, so each result depends on the arguments and, for placeObject, on the
 * current stage.
 */
#include "game/objects/stage/WeatherSupport.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/uikit/GVUtils.h"

namespace weather {

GVCommonObject* placeObject(const engine::ValueMap& record, const engine::Vec2& at, int z) {
    GVGameObject* object = GVStage::createCommonObject(record, at);
    // At z 0 the order the stage gave the object stays as it is.
    if (object != nullptr && z != 0) object->setLocalZOrder(z);
    return dynamic_cast<GVCommonObject*>(object);
}

BusiestNode findBusiestNode(const std::map<int, std::vector<int>>& nodesByPath) {
    BusiestNode found;
    size_t most = 0;
    for (const auto& [path, nodes] : nodesByPath) {
        if (path < 0) continue;
        if (nodes.size() > most) {
            most = nodes.size();
            found.path = path;
        }
    }
    if (found.path < 0) return found;
    // Sorted so that the strict comparison below keeps the lowest node on a tie. With nodes 3, 8,
    // 13 and 30 the counts are 2, 3, 2 and 1, so node 8 wins.
    std::vector<int> nodes = nodesByPath.at(found.path);
    std::sort(nodes.begin(), nodes.end());
    long densest = 0;
    for (const int o : nodes) {
        const long count = std::count_if(nodes.begin(), nodes.end(),
                                         [o](int n) { return n >= o - 5 && n <= o + 5; });
        if (count > densest) {
            densest = count;
            found.node = o;
        }
    }
    return found;
}

// The inner max keeps the upper bound from falling below 0, which std::clamp requires; a lane of 0
// nodes gives 0.
int clampToLane(int node, int nodeCount) { return std::clamp(node, 0, std::max(nodeCount - 1, 0)); }

}  // namespace weather
