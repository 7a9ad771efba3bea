#pragma once

#include <map>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVCommonObject;

// What the weather objects share.
namespace weather {

// A common object made from `record` at `at` and added at `z` to the stage
// layer the record's "layer" names (the entities layer when it names none).
// A name the stage does not know is logged and leaves the object unplaced
// (null), as does a record the factory refuses.
GVCommonObject* placeObject(const engine::ValueMap& record, const engine::Vec2& at, int z = 0);

// Where the densest group of units stands: the path holding the most units
// (the lowest index on a tie), and on it the node with the most nodes of
// that path within 5 nodes either way (the lowest node on a tie).
struct BusiestNode {
    int path = -1;
    int node = -1;
};
// `nodesByPath` maps a path index to the node of each unit on it; units on
// no path (index -1) are left out. path -1 when no unit stands on a path.
BusiestNode findBusiestNode(const std::map<int, std::vector<int>>& nodesByPath);

// `node` moved into a lane of `nodeCount` nodes.
int clampToLane(int node, int nodeCount);

}  // namespace weather
