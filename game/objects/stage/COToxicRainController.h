#pragma once

#include <map>
#include <vector>

#include "game/core/GVWeak.h"
#include "game/objects/stage/COStormController.h"

// The toxic rain: each storm brings a rain-thunder object (lightning and a
// colour grading) made from its "rain_thunder" record, and drops its single
// storm objects on the node of the densest group of units on the busiest
// path, never within 4 nodes of a node it used before on that path.
class COToxicRainController : public COStormController {
public:
    // Nodes kept free at each end of a lane.
    static constexpr int kEndNodes = 10;
    // A used node closer than this refuses a new place.
    static constexpr int kSpacing = 5;

    static COToxicRainController* create(engine::ValueMap record, const engine::Vec2& position,
                                         GVTarget* target, GVGameObject* source);

    void startStorm() override;
    engine::Vec2 getStormObjectPosition() override;
    void endStorm() override;

    // The node used for busiest node `busiest` of `path` on a lane of
    // `nodeCount` nodes, recorded as used; -1 when it lies too close to a
    // node used before.
    int takeNode(int path, int busiest, int nodeCount);

    GVCommonObject* getRainThunder() const { return rainThunder.get(); }

protected:
    COToxicRainController() = default;
    friend class GVCommonObject;

private:
    std::map<int, std::vector<int>> usedNodes;
    GVWeak<GVCommonObject> rainThunder;
};
