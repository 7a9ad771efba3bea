/*
 * Turns a level's path records into paths with segments, and answers lookups on those paths, the
 * tower grid and the path finder. loadPaths appends to paths_, and a path's place in that list is
 * the index its segments carry and that getPath and laneOf take. The setters hold a reference on
 * the grid, path finder or generator they are given, and the destructor gives those references
 * back. Lookups answer null, false or the zero vector while the path or helper they need is
 * absent, so they can be called before the level is set up.
 */
#include "game/level/GVLayerEntities.h"

#include <algorithm>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Log.h"
#include "engine/base/ValueLookup.h"
#include "game/core/GVStage.h"
#include "game/level/AStarGridGenerator.h"
#include "game/level/GVAStar.h"
#include "game/level/GVAStarGrid.h"
#include "game/level/GVAStarNode.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVHolderCache.h"
#include "game/level/GVVisiblePathController.h"
#include "game/level/GVWaveList.h"
#include "game/uikit/GVUtils.h"
#include "game/uikit/TowerGrid.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

using engine::valueAt;

using engine::isPresent;

// Reads the lanes of a path record. Code everywhere walks lanes 0 to 2 with
// one node count, so a record without three lanes of equal length gives a
// path with three empty lanes: it keeps its index but no node is usable.
std::vector<GVLanePtr> readLanes(const ValueMap& record, int index, bool inverted) {
    // Every listed lane is read, not just the first three: with four lanes, a fourth of another
    // length empties the whole path.
    std::vector<GVLanePtr> lanes;
    const Value& subpaths = valueAt(record, "subpaths");
    bool valid = subpaths.getType() == Value::Type::VECTOR && subpaths.asValueVector().size() >= 3;
    if (valid) {
        for (const Value& laneValue : subpaths.asValueVector()) {
            if (laneValue.getType() != Value::Type::VECTOR) {
                valid = false;
                break;
            }
            auto lane = std::make_shared<GVLane>();
            lane->reserve(laneValue.asValueVector().size());
            for (const Value& pointValue : laneValue.asValueVector()) {
                if (pointValue.getType() != Value::Type::MAP) {
                    // This break leaves only the loop over points; the flag is tested again below
                    // to end the loop over lanes.
                    valid = false;
                    break;
                }
                const ValueMap& point = pointValue.asValueMap();
                lane->emplace_back(valueAt(point, "x").asFloat(), valueAt(point, "y").asFloat());
            }
            if (!valid) break;
            // Reversing turns node n into last - n: in a lane of 40 points, node 5 becomes node
            // 34.
            if (inverted) std::reverse(lane->begin(), lane->end());
            if (!lanes.empty() && lane->size() != lanes[0]->size()) {
                valid = false;
                break;
            }
            lanes.push_back(std::move(lane));
        }
    }
    if (!valid) {
        engine::log("Path %d has no three lanes of equal length; it gets no nodes", index);
        // Lanes read before the bad one are dropped too, and each replacement is its own object,
        // so the three share no storage.
        lanes.clear();
        for (int i = 0; i < 3; ++i) lanes.push_back(std::make_shared<GVLane>());
    }
    return lanes;
}

}  // namespace

GVLayerEntities* GVLayerEntities::current() {
    GVStage* scene = GVStage::current();
    return scene != nullptr ? scene->getLayerEntities() : nullptr;
}

GVLayerEntities::GVLayerEntities() = default;

// Mode 2 ignores the army. With any mode other than 1 or 2, army 0 aims at 1, and army 1 aims at
// 0.
int GVLayerEntities::getTargetArmy(int army, int mode) {
    if (mode == 2) return 3;
    if (mode == 1) return army;
    return getOpposingArmy(army);
}

GVLayerEntities::~GVLayerEntities() {
    if (checker_ != nullptr) {
        // The checks call back into this layer: they end with it.
        checker_->stopAllActions();
        checker_->removeFromParentAndCleanup(true);
        // The layer's own reference goes last: it keeps the node valid while it is taken off its
        // parent.
        checker_->release();
    }
    engine::safeRelease(towerGrid_);
    engine::safeRelease(megaSpawner_);
    holderCaches_.clear();
    engine::safeRelease(aStar_);
    engine::safeRelease(gridGenerator_);
}

void GVLayerEntities::loadPaths(const ValueVector& pathRecords, bool inverted) {
    for (const Value& recordValue : pathRecords) {
        // Taken before the path is appended, so it equals the path's place in paths_; a second
        // call carries on numbering after the paths already loaded.
        const int index = static_cast<int>(paths_.size());
        // A record that is no map is read as an empty one rather than skipped, since skipping it
        // would shift the index of every later path.
        const ValueMap& record = recordValue.getType() == Value::Type::MAP
                                     ? recordValue.asValueMap()
                                     : engine::emptyValueMap;
        auto path = std::make_shared<GVPath>(readLanes(record, index, inverted));
        paths_.push_back(path);

        const Value& metadataValue = valueAt(record, "metadata");
        if (metadataValue.getType() != Value::Type::MAP) {
            engine::log("Path %d has no \"metadata\" map", index);
            // The path is already in the list, so it keeps its index and lanes and only goes
            // without segments, zone and secondary flag.
            continue;
        }
        const ValueMap& metadata = metadataValue.asValueMap();

        const Value& segments = valueAt(metadata, "segments");
        if (segments.getType() == Value::Type::VECTOR) {
            // The last node index of the reversed path, 39 for 40 nodes; -1 tells addSegment that
            // nothing is mirrored.
            const int mirrorLastNode = inverted ? path->getNodeCount() - 1 : -1;
            for (const Value& segmentValue : segments.asValueVector()) {
                // The type test must come first: the key tests read the value as a map.
                if (segmentValue.getType() != Value::Type::MAP ||
                    !isPresent(segmentValue.asValueMap(), "start") ||
                    !isPresent(segmentValue.asValueMap(), "end")) {
                    engine::log("Path %d has a segment without \"start\" and \"end\"; skipped",
                                index);
                    continue;
                }
                // A copy, because the path index is written into it and the record is const.
                ValueMap segment = segmentValue.asValueMap();
                segment["path"] = index;
                segments_.addSegment(segment, mirrorLastNode);
            }
        }

        const Value& zone = valueAt(metadata, "protective_zone");
        if (zone.getType() == Value::Type::MAP) {
            const ValueMap& zoneMap = zone.asValueMap();
            if (isPresent(zoneMap, "start") && isPresent(zoneMap, "end")) {
                path->setProtectiveZone(valueAt(zoneMap, "start").asInt(),
                                        valueAt(zoneMap, "end").asInt());
            } else {
                engine::log("Path %d has a protective zone without \"start\" and \"end\"", index);
            }
        }

        // Without the key the setter is not called, and the path keeps the value it was built
        // with.
        if (isPresent(metadata, "secondary")) {
            path->setSecondary(valueAt(metadata, "secondary").asBool());
        }
    }
}

std::shared_ptr<GVPath> GVLayerEntities::getPath(int index) const {
    if (index < 0 || index >= getPathCount()) return nullptr;
    return paths_[index];
}

// The pointer carries no ownership: use it only while the path still holds the lane. A negative
// lane is turned away first because the cast to size_t would make it a huge index.
const GVLane* GVLayerEntities::laneOf(int path, int lane) const {
    if (path < 0 || path >= getPathCount() || lane < 0) return nullptr;
    return paths_[path]->getLane(static_cast<size_t>(lane)).get();
}

void GVLayerEntities::addHolderCache(GVHolderCache* cache) {
    if (cache == nullptr) return;
    holderCaches_.push_back(cache);
}

void GVLayerEntities::setAStar(GVAStar* aStar) {
    // Retain comes before release so that passing the object already held is harmless; released
    // first, it could be destroyed before being retained again. The two setters below keep the
    // same order.
    engine::safeRetain(aStar);
    engine::safeRelease(aStar_);
    aStar_ = aStar;
}

void GVLayerEntities::setTowerGrid(TowerGrid* grid) {
    engine::safeRetain(grid);
    engine::safeRelease(towerGrid_);
    towerGrid_ = grid;
}

void GVLayerEntities::setGridGenerator(AStarGridGenerator* generator) {
    engine::safeRetain(generator);
    engine::safeRelease(gridGenerator_);
    gridGenerator_ = generator;
}

engine::Vec2 GVLayerEntities::getTowerGridPlacement(const engine::Vec2& point) const {
    return towerGrid_ != nullptr ? towerGrid_->findTowerPosition(point) : engine::Vec2::ZERO;
}

void GVLayerEntities::setTowerGridArea(const engine::Vec2& point, bool occupied) {
    if (towerGrid_ != nullptr) towerGrid_->setTowerFootprint(point, occupied);
}

bool GVLayerEntities::isTerrainAt(int mask, float x, float y) const {
    if (aStar_ == nullptr || aStar_->getGrid() == nullptr) return false;
    const GVAStarNode* node = aStar_->getGrid()->getNodeAtPosition(x, y);
    // One shared bit is enough: mask 6 matches terrain 2, while mask 0 matches nothing. A point
    // without a node answers false, as does a missing path finder or grid.
    return node != nullptr && (node->terrain & mask) != 0;
}
