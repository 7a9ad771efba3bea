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
    GVCommonObject* object =
        GVCommonObjectFactory::getInstance()->createObject(record, at, nullptr, nullptr);
    if (object == nullptr) return nullptr;
    const std::string name = engine::valueAt(record, "layer").asString();
    engine::Node* layer = GVStage::layerNamed(name);
    if (layer == nullptr && !name.empty()) {
        engine::log("Weather: no layer \"%s\" on this stage; the object goes to the entities layer",
                    name.c_str());
        layer = GVStage::layerNamed("");
    }
    if (layer != nullptr) layer->addChild(object, z);
    return object;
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

int clampToLane(int node, int nodeCount) { return std::clamp(node, 0, std::max(nodeCount - 1, 0)); }

}  // namespace weather
