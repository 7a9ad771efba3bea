#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

// What a tower holder knows of the paths around it: the points of the path
// nodes near it (lanes 0, 1 and 2 of each node, in that order) and, for each
// path, the first and last of those nodes. The entities layer fills it from
// its paths; the tower on the holder and the tower skills read it.
class GVHolderCache : public engine::Ref {
public:
    using NodeRange = std::pair<int, int>;

    static GVHolderCache* create(const engine::Vec2& position) {
        auto* cache = new GVHolderCache(position);
        cache->autorelease();
        return cache;
    }

    const engine::Vec2& getPosition() const { return position_; }
    const std::vector<engine::Vec2>& getPoints() const { return points_; }
    const std::map<int, NodeRange>& getNodeRanges() const { return nodeRanges_; }

    void addPoint(const engine::Vec2& point) { points_.push_back(point); }
    // Widens the range of `path` to take in `node`.
    void addNode(int path, int node) {
        const auto it = nodeRanges_.find(path);
        if (it == nodeRanges_.end()) {
            nodeRanges_.emplace(path, NodeRange(node, node));
            return;
        }
        if (node < it->second.first) it->second.first = node;
        if (node > it->second.second) it->second.second = node;
    }
    void clear() {
        points_.clear();
        nodeRanges_.clear();
    }

private:
    explicit GVHolderCache(const engine::Vec2& position) : position_(position) {}

    engine::Vec2 position_;
    std::vector<engine::Vec2> points_;
    std::map<int, NodeRange> nodeRanges_;
};
