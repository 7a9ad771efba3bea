// The entities layer's queries over places on the level's paths.

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ValueLookup.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVUtils.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

// The "nothing found" answer of the searches below; callers tell it apart with isValid().
const gvDataPath kNoPlace{};

// The stage's screen rectangle in stage coordinates.
constexpr float kScreenWidth = 1068.0f;
constexpr float kScreenHeight = 600.0f;
// Width of a path without an entry in "paths_width".
constexpr float kDefaultPathWidth = 40.0f;
// Node points lie about this far apart; far nodes are skipped by this stride.
constexpr float kNodeSpacing = 8.0f;
// Draws of getRandomPathPlace before it gives up on a level with (almost) no
// usable node.
constexpr int kMaxRandomPlaceDraws = 1000;

using engine::valueAt;

}  // namespace

// The path is in the low 32 bits and the lane in the high 32, so 0x0000000200000003 means lane 2
// of path 3. A bad index is logged and gives the zero vector, which looks the same as a node lying
// at the origin.
Vec2 GVLayerEntities::getPathNodePosition(int64_t pathAndLane, int node) const {
    const int path = static_cast<int32_t>(pathAndLane & 0xffffffff);
    const int lane = static_cast<int32_t>(static_cast<uint64_t>(pathAndLane) >> 32);
    const GVLane* points = laneOf(path, lane);
    if (points == nullptr || node < 0 || node >= static_cast<int>(points->size())) {
        engine::log("No node %d on lane %d of path %d", node, lane, path);
        return Vec2::ZERO;
    }
    return (*points)[node];
}

// Out-of-range paths and nodes count as blocked, so callers may step past either end and simply
// stop there. The first two and last two nodes are blocked as well: a path of 10 nodes leaves 2 to
// 7.
bool GVLayerEntities::isPathNodeBlocked(int path, int node, bool includeSecondary) const {
    if (path < 0 || path >= getPathCount()) return true;
    const GVPath& p = *paths_[path];
    if (!p.isActive()) return true;
    if (p.isSecondary() && !includeSecondary) return true;
    if (node < 2 || node + 2 >= p.getNodeCount()) return true;
    if (p.isInProtectiveZone(node)) return true;
    return segments_.isIllegalNode(path, node);
}

// Looks at the segments alone. Inactive paths, path ends and protective zones are the business of
// isPathNodeBlocked.
bool GVLayerEntities::isPathNodeIllegal(int path, int node) const {
    return segments_.isIllegalNode(path, node);
}

// Paths are only switched on here, never off. A bad index is logged and the remaining entries are
// still handled.
void GVLayerEntities::setPathsActive(const engine::ValueVector& paths) {
    for (const Value& value : paths) {
        const int index = value.asInt();
        if (index < 0 || index >= getPathCount()) {
            engine::log("Cannot activate path %d: the level has %d paths", index, getPathCount());
            continue;
        }
        paths_[index]->setActive(true);
    }
}

// Despite the name, a node within range is taken in path order, not by distance. Distance decides
// only for the fallback, when no node is in range.
gvDataPath GVLayerEntities::findNearestPathNode(const Vec2& point, int range, bool fromEnd,
                                                bool nearestFallback, bool includeBlocked,
                                                bool includeSecondary) const {
    const auto found =
        findPathNodes(point, range, fromEnd, nearestFallback, 1, includeBlocked, includeSecondary);
    return found.empty() ? kNoPlace : found.front();
}

// Gives at most one place per path, and maxResults 0 means no limit. `nearest` is carried from
// path to path, so the fallback is compared across all of them; it is used only if nothing lay
// within range.
std::vector<gvDataPath> GVLayerEntities::findPathNodes(const Vec2& point, int range, bool fromEnd,
                                                       bool nearestFallback, int maxResults,
                                                       bool includeBlocked,
                                                       bool includeSecondary) const {
    std::vector<gvDataPath> found;
    gvDataPath nearest;
    bool haveNearest = false;
    for (int path = 0; path < getPathCount(); ++path) {
        const gvDataPath place =
            findPathNodeOnPath(point, path, range, fromEnd, nearestFallback, includeBlocked,
                               nearest, haveNearest, includeSecondary);
        if (place.isValid()) found.push_back(place);
        if (maxResults != 0 && static_cast<int>(found.size()) >= maxResults) break;
    }
    if (found.empty() && haveNearest) found.push_back(nearest);
    return found;
}

gvDataPath GVLayerEntities::findPathNodeOnPath(const Vec2& point, int path, int range,
                                               bool fromEnd, bool nearestMode, bool includeBlocked,
                                               gvDataPath& nearest, bool& haveNearest,
                                               bool includeSecondary) const {
    const std::shared_ptr<GVPath> p = getPath(path);
    if (!p) return kNoPlace;
    float nearestDistance = 0.0f;
    // Only the place of the best node so far is handed in, so its distance is worked out again
    // before this path competes with it.
    if (haveNearest) {
        const GVLane* nearestLane = laneOf(nearest.path, nearest.subpath);
        if (nearestLane != nullptr && nearest.node >= 0 &&
            nearest.node < static_cast<int>(nearestLane->size())) {
            nearestDistance = (*nearestLane)[nearest.node].distance(point);
        }
    }
    const float rangeF = static_cast<float>(range);
    for (int lane = 0; lane < 3; ++lane) {
        const GVLanePtr points = p->getLane(lane);
        if (!points) continue;
        const int count = static_cast<int>(points->size());
        const int direction = fromEnd ? -1 : 1;
        for (int n = fromEnd ? count - 1 : 0; n >= 0 && n < count;) {
            // Blocked nodes are passed one at a time, because no distance is measured for them.
            if (!includeBlocked && isPathNodeBlocked(path, n, includeSecondary)) {
                n += direction;
                continue;
            }
            const float d = (*points)[n].distance(point);
            // Only nodes the walk lands on compete here. Nodes jumped by the stride are not
            // measured, so the fallback is a near node but not always the nearest.
            if (nearestMode && (!haveNearest || d < nearestDistance)) {
                nearest = gvDataPath{path, lane, n};
                nearestDistance = d;
                haveNearest = true;
            }
            if (d <= rangeF) return gvDataPath{path, lane, n};
            // With range 100 and a node 270 away, the excess is 270 - 110 = 160 and the walk jumps
            // 20 nodes. At about 8 units each, that still ends outside the range. At distance 115
            // the excess of 5 gives stride 0, which must become 1 or the loop would stand still.
            const float excess = d - 1.1f * rangeF;
            const int stride = engine::truncateSaturating<int>(excess / kNodeSpacing);
            n += direction * (excess > 0.0f && stride != 0 ? stride : 1);
        }
    }
    return kNoPlace;
}

// Unlike findPathNodeOnPath, this measures every unblocked node without strides, so its fallback
// really is the nearest one. The first node within range still wins, in path and lane order.
gvDataPath GVLayerEntities::findPathNodeInRange(const Vec2& point, int range, bool fromEnd,
                                                bool nearestFallback,
                                                bool includeSecondary) const {
    gvDataPath nearest;
    float nearestDistance = 0.0f;
    const float rangeF = static_cast<float>(range);
    for (int path = 0; path < getPathCount(); ++path) {
        for (int lane = 0; lane < 3; ++lane) {
            const GVLanePtr points = paths_[path]->getLane(lane);
            if (!points) continue;
            const int count = static_cast<int>(points->size());
            for (int i = 0; i < count; ++i) {
                // Mirrors the index so that one loop serves both directions: with 5 nodes, fromEnd
                // visits 4, 3, 2, 1, 0.
                const int n = fromEnd ? count - 1 - i : i;
                if (isPathNodeBlocked(path, n, includeSecondary)) continue;
                const float d = (*points)[n].distance(point);
                if (d <= rangeF) return gvDataPath{path, lane, n};
                // A `nearest` that is not yet valid stands for "none so far", so the starting
                // distance of 0 is never compared.
                if (nearestFallback && (!nearest.isValid() || d < nearestDistance)) {
                    nearest = gvDataPath{path, lane, n};
                    nearestDistance = d;
                }
            }
        }
    }
    return nearestFallback ? nearest : kNoPlace;
}

// Jumps the full distance, then walks back toward the start until a node is usable. From node 10
// with 3 steps, and 13 and 12 blocked, the result is 11. If all three are blocked the place stays
// at 10, which is not checked itself.
void GVLayerEntities::findUsablePathNode(gvDataPath& place, int steps) const {
    int target = place.node + steps;
    while (steps != 0) {
        if (!isPathNodeBlocked(place.path, target, true)) break;
        const int back = steps > 0 ? 1 : -1;
        target -= back;
        steps -= back;
    }
    place.node = target;
}

// Spreads places outward from `node`, changing lane with each offset. With node 20, startOffset 5,
// step 5 and count 4 in both directions, it gives 25 and 15 on lane 0, then 30 and 10 on lane 1,
// if none is blocked.
std::vector<gvDataPath> GVLayerEntities::collectPathPlaces(int count, int step, int path,
                                                           int node, int startOffset,
                                                           int maxOffset, bool includeSecondary,
                                                           bool backward, bool forward) const {
    std::vector<gvDataPath> places;
    if (count < 1) return places;
    bool forwardOpen = forward;
    bool backwardOpen = backward;
    int offset = startOffset;
    int lane = 0;
    int cycles = 0;
    // Offsets grow until `count` places are found, maxOffset is passed, or
    // every lane has been tried `count` times.
    while (true) {
        if (forwardOpen) {
            const int n = node + offset;
            if (isPathNodeBlocked(path, n, includeSecondary)) {
                // One blocked node closes this direction for good, so places never continue beyond
                // an obstacle. The other direction goes on alone.
                forwardOpen = false;
            } else {
                places.push_back({path, lane, n});
                if (static_cast<int>(places.size()) == count) return places;
            }
        }
        if (backwardOpen) {
            const int n = node - offset;
            if (isPathNodeBlocked(path, n, includeSecondary)) {
                backwardOpen = false;
            } else {
                places.push_back({path, lane, n});
                if (static_cast<int>(places.size()) == count) return places;
            }
        }
        offset += step;
        // A maxOffset below 1 means no limit.
        if (maxOffset >= 1 && offset > maxOffset) return places;
        lane = (lane + 1) % 3;
        // This also ends the loop when both directions are closed or the step is 0: a count of 2
        // allows at most 6 rounds.
        if (lane == 0 && ++cycles >= count) return places;
    }
}

// Searches lane 0 only, with the screen's edges counted as inside. Secondary paths give a place
// only when includeBlocked is set.
gvDataPath GVLayerEntities::findVisiblePathNode(int path, bool fromEnd,
                                                bool includeBlocked) const {
    const GVLane* points = laneOf(path, 0);
    if (points == nullptr) return kNoPlace;
    const int count = static_cast<int>(points->size());
    for (int i = 0; i < count; ++i) {
        const int n = fromEnd ? count - 1 - i : i;
        const Vec2& p = (*points)[n];
        const bool onScreen = p.x >= 0.0f && p.x <= kScreenWidth && p.y >= 0.0f &&
                              p.y <= kScreenHeight;
        if (!onScreen) continue;
        if (!includeBlocked && isPathNodeBlocked(path, n, false)) continue;
        return gvDataPath{path, 0, n};
    }
    return kNoPlace;
}

std::vector<gvDataPath> GVLayerEntities::getVisiblePathNodes(bool fromEnd,
                                                             bool includeBlocked) const {
    std::vector<gvDataPath> places;
    places.reserve(paths_.size());
    for (int path = 0; path < getPathCount(); ++path) {
        // Misses are stored too, so the index in the result is always the path's index. Callers
        // have to check each entry with isValid().
        places.push_back(findVisiblePathNode(path, fromEnd, includeBlocked));
    }
    return places;
}

gvDataPath GVLayerEntities::getRandomPathPlace() const {
    if (paths_.empty()) return kNoPlace;
    // The lane is drawn once and kept; only path and node are drawn again after a miss.
    const int lane = GVUtils::randomInt(0, 2);
    for (int draw = 0; draw < kMaxRandomPlaceDraws; ++draw) {
        const int path = GVUtils::randomInt(0, getPathCount() - 1);
        const GVLane* points = laneOf(path, lane);
        // A missing or empty lane uses up a draw. The check also keeps the node draw below from
        // getting an upper bound of -1.
        if (points == nullptr || points->empty()) continue;
        const int node = GVUtils::randomInt(0, static_cast<int>(points->size()) - 1);
        if (!isPathNodeBlocked(path, node, true)) return gvDataPath{path, lane, node};
    }
    engine::log("No usable path node found in %d draws", kMaxRandomPlaceDraws);
    return kNoPlace;
}

// Illegal nodes have width 0, which no distance can be below, so isPointOnPath never matches them.
// Entries are keyed by the path's index written as text.
float GVLayerEntities::getPathWidth(int path, int node) const {
    if (isPathNodeIllegal(path, node)) return 0.0f;
    const Value& entry = valueAt(pathsWidth_, std::to_string(path).c_str());
    if (entry.getType() != Value::Type::MAP) return kDefaultPathWidth;
    const ValueMap& width = entry.asValueMap();

    if (valueAt(width, "interpolate").asBool()) {
        const float start = valueAt(width, "start_node").asFloat();
        const float nodes = valueAt(width, "nodes").asFloat();
        const float from = valueAt(width, "from_width").asFloat();
        const float to = valueAt(width, "to_width").asFloat();
        const float n = static_cast<float>(node);
        if (n <= start) return from;
        if (n >= start + nodes) return to;
        // With start 10, 20 nodes and widths 40 to 80, node 15 gives 40 + 5 / 20 * 40 = 50. The
        // two returns above clamp the ends and also catch `nodes` equal to 0 before this division.
        return from + (n - start) / nodes * (to - from);
    }

    const Value& widthValue = valueAt(width, "width");
    if (widthValue.getType() == Value::Type::VECTOR) {
        // Both ends of a range are inclusive and the first matching range wins, so the order of
        // overlapping entries matters. Nodes outside every range get the default width.
        for (const Value& rangeValue : widthValue.asValueVector()) {
            if (rangeValue.getType() != Value::Type::MAP) continue;
            const ValueMap& range = rangeValue.asValueMap();
            if (valueAt(range, "start_node").asInt() <= node &&
                node <= valueAt(range, "end_node").asInt()) {
                return static_cast<float>(valueAt(range, "width").asInt());
            }
        }
        return kDefaultPathWidth;
    }
    if (widthValue.getType() == Value::Type::NONE) return kDefaultPathWidth;
    return widthValue.asFloat();
}

// Measures to the nodes of lane 0, not to the lines between them. The width acts as a radius
// around each node: at the default 40, a point 39 away is on the path and one 40 away is not.
bool GVLayerEntities::isPointOnPath(float x, float y) const {
    const Vec2 point(x, y);
    for (int path = 0; path < getPathCount(); ++path) {
        const GVPath& p = *paths_[path];
        if (!p.isActive() || p.isSecondary()) continue;
        const GVLane* points = laneOf(path, 0);
        if (points == nullptr) continue;
        for (int n = 0; n < static_cast<int>(points->size()); ++n) {
            if ((*points)[n].distance(point) < getPathWidth(path, n)) return true;
        }
    }
    return false;
}

// Tries the points from last to first, so the preferred one belongs at the end of the list. `out`
// is left untouched when the result is false.
bool GVLayerEntities::pickPointOnPath(const std::vector<Vec2>& points, Vec2& out) const {
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (isPointOnPath(it->x, it->y)) {
            out = *it;
            return true;
        }
    }
    return false;
}
