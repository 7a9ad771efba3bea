/*
 * Holds the parallel lanes of one path, narrows or widens the outer two around the first, and
 * tells which nodes lie in the protected stretches at both ends.
 */
#include "game/level/GVPath.h"

#include <algorithm>
#include <utility>

GVPath::GVPath(std::vector<GVLanePtr> lanes) : lanes_(std::move(lanes)) {}

GVLanePtr GVPath::getLane(size_t n) const {
    return n < lanes_.size() ? lanes_[n] : nullptr;
}

int GVPath::getNodeCount() const {
    if (lanes_.empty() || !lanes_[0]) return 0;
    return static_cast<int>(lanes_[0]->size());
}

// Scales lanes 1 and 2 about lane 0 in place, so a second call works on the already scaled points.
// Over nodes 0 to 4 from scale 1 to 0.5, node 2 gets 0.75, and a point 40 away from lane 0 ends 30
// away.
void GVPath::interpolateLanes(int startNode, int endNode, float fromScale, float toScale) {
    if (lanes_.size() < 3 || !lanes_[1] || !lanes_[2]) return;
    // Stay within the shortest lane should the lanes ever differ in length.
    const int count = static_cast<int>(
        std::min({lanes_[0] ? lanes_[0]->size() : 0, lanes_[1]->size(), lanes_[2]->size()}));
    if (count == 0) return;
    startNode = std::max(startNode, 0);
    if (endNode >= count) endNode = count - 1;
    if (startNode > endNode) return;

    GVLane& lane0 = *lanes_[0];
    GVLane& lane1 = *lanes_[1];
    GVLane& lane2 = *lanes_[2];
    const float span = static_cast<float>(endNode - startNode);
    for (int i = startNode; i <= endNode; ++i) {
        // A range of one node has no slope: it takes the start scale.
        const float factor =
            span > 0.0f ? fromScale + (i - startNode) / span * (toScale - fromScale) : fromScale;
        const engine::Vec2 p0 = lane0[i];
        const engine::Vec2 p1 = lane1[i];
        const engine::Vec2 p2 = lane2[i];
        lane1[i] = engine::Vec2(p0.x + (p1.x - p0.x) * factor, p0.y + (p1.y - p0.y) * factor);
        lane2[i] = engine::Vec2(p0.x + (p2.x - p0.x) * factor, p0.y + (p2.y - p0.y) * factor);
    }
}

void GVPath::setProtectiveZone(int start, int end) {
    zoneStart_ = start;
    zoneEnd_ = end;
}

bool GVPath::isInProtectiveZone(int node) const {
    // With 20 nodes, start 3 and end 4, nodes 0 to 2 and 17 to 19 are inside.
    return node < zoneStart_ || node > getNodeCount() - zoneEnd_;
}
