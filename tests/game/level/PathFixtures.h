/*
 * Builds path records in the form GVLayerEntities::loadPaths reads and holds a layer to load them
 * into. A test shapes its metadata with zone, segment and withSegments, passes it to pathRecord,
 * and hands the records to LayerFixture::load. nodePoint is the shared geometry: records are built
 * from it, and tests compute expected positions with it.
 */
#pragma once

#include <initializer_list>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"

namespace level_test {

// Lane 0 runs along y = 300 from x = 0 with nodes 8 units apart; lanes 1 and
// 2 run 10 units above and below it.
inline engine::Vec2 nodePoint(int lane, int node) {
    // `lane` must be 0 to 2, as it indexes this array unchecked. Lane 2, node 50 is (400, 290).
    const float offsets[] = {0.0f, 10.0f, -10.0f};
    return engine::Vec2(8.0f * node, 300.0f + offsets[lane]);
}

inline engine::ValueMap point(const engine::Vec2& p) {
    return engine::ValueMap{{"x", engine::Value(p.x)}, {"y", engine::Value(p.y)}};
}

// A path record of `nodes` nodes, the points offset by (dx, dy).
inline engine::ValueMap pathRecord(int nodes, engine::ValueMap metadata = {}, float dx = 0.0f,
                                   float dy = 0.0f) {
    engine::ValueVector lanes;
    for (int lane = 0; lane < 3; ++lane) {
        engine::ValueVector points;
        for (int n = 0; n < nodes; ++n) {
            const engine::Vec2 p = nodePoint(lane, n);
            points.emplace_back(point(engine::Vec2(p.x + dx, p.y + dy)));
        }
        lanes.emplace_back(points);
    }
    return engine::ValueMap{{"subpaths", engine::Value(lanes)},
                            {"metadata", engine::Value(metadata)}};
}

inline engine::ValueMap zone(int start, int end) {
    return engine::ValueMap{
        {"protective_zone",
         engine::Value(engine::ValueMap{{"start", engine::Value(start)}, {"end", engine::Value(end)}})}};
}

inline engine::ValueMap segment(int start, int end) {
    return engine::ValueMap{{"start", engine::Value(start)}, {"end", engine::Value(end)}};
}

// Takes the metadata by value, so a zone can be passed in and extended; a "segments" entry already
// there is replaced.
inline engine::ValueMap withSegments(engine::ValueMap metadata,
                                     std::initializer_list<engine::ValueMap> segments) {
    engine::ValueVector list;
    for (const auto& s : segments) list.emplace_back(s);
    metadata["segments"] = list;
    return metadata;
}

// Owns an entities layer for one test and drains the autorelease pool after.
class LayerFixture {
public:
    // The retain keeps the layer alive until the destructor, even if the pool is drained during
    // the test.
    LayerFixture() : layer_(GVLayerArmies::create()) { layer_->retain(); }
    ~LayerFixture() {
        layer_->release();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The returned reference is good only while the fixture holds the layer.
    GVLayerEntities& load(std::initializer_list<engine::ValueMap> records,
                          bool inverted = false) {
        engine::ValueVector list;
        for (const auto& r : records) list.emplace_back(r);
        layer_->loadPaths(list, inverted);
        return *layer_;
    }
    GVLayerEntities& layer() { return *layer_; }

private:
    GVLayerEntities* layer_;
};

}  // namespace level_test
