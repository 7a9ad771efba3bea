#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"

// A place on a path: path index, lane (0 is the reference lane) and node
// index. -1 in any field means no place.
struct gvDataPath {
    int32_t path = -1;
    int32_t subpath = -1;
    int32_t node = -1;

    bool isValid() const { return path != -1 && subpath != -1 && node != -1; }
    bool operator==(const gvDataPath&) const = default;
};

// The points of one lane, node 0 at the entrance. Shared between the path and
// every unit walking it, so a change of the points is seen by all of them.
using GVLane = std::vector<engine::Vec2>;
using GVLanePtr = std::shared_ptr<GVLane>;

// One path of the level: lanes 0, 1 and 2 of equal length (lane 0 is the
// reference lane), its active and secondary flags and its protective zone.
class GVPath {
public:
    explicit GVPath(std::vector<GVLanePtr> lanes);
    virtual ~GVPath() = default;

    // Lane n, or null when the path has no such lane.
    GVLanePtr getLane(size_t n) const;
    size_t getLaneCount() const { return lanes_.size(); }
    // The node count of lane 0, which stands for the whole path.
    int getNodeCount() const;

    // Scales the distance of lanes 1 and 2 from lane 0 linearly from
    // fromScale at startNode to toScale at endNode (both inclusive).
    void interpolateLanes(int startNode, int endNode, float fromScale, float toScale);

    void setProtectiveZone(int start, int end);
    int getProtectiveZoneStart() const { return zoneStart_; }
    int getProtectiveZoneEnd() const { return zoneEnd_; }
    // The first zoneStart nodes and, the test being strict, the last
    // zoneEnd - 1 nodes.
    bool isInProtectiveZone(int node) const;

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool isSecondary() const { return secondary_; }
    void setSecondary(bool secondary) { secondary_ = secondary; }

private:
    std::vector<GVLanePtr> lanes_;
    bool active_ = true;
    bool secondary_ = false;
    int32_t zoneStart_ = 10;
    int32_t zoneEnd_ = 10;
};
