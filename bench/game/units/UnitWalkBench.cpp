// One fixed step of a stage with 500 enemies walking one 145-node path
// (lanes 8 units apart per node, spread over lanes 0 to 2 and nodes 0 to
// 139): every unit ticks its (empty) skill and modifier lists and takes one
// movement step, and those that reach their node advance along the lane.
// The stage runs on the headless device (units are sprites) but nothing is
// drawn: the figure is the simulation alone.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/HeadlessGpu.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Value.h"
#include "engine/renderer/Renderer.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

constexpr int kNodes = 145;
constexpr int kUnits = 500;

bool ready() {
    return bench::startHeadlessRenderer(1068, 600);
}

Vec2 nodePoint(int lane, int node) {
    return Vec2(8.0f * node, 300.0f + 10.0f * lane);
}

ValueMap pathRecord() {
    ValueVector lanes;
    for (int lane = 0; lane < 3; ++lane) {
        ValueVector points;
        for (int n = 0; n < kNodes; ++n) {
            const Vec2 p = nodePoint(lane, n);
            points.emplace_back(ValueMap{{"x", Value(p.x)}, {"y", Value(p.y)}});
        }
        lanes.emplace_back(points);
    }
    return ValueMap{{"subpaths", Value(lanes)}, {"metadata", Value(ValueMap{})}};
}

// Puts every unit back on its starting node, so that a long run does not
// end with every unit standing at the lane's end.
void placeUnits(const std::vector<GVUnit*>& units) {
    for (int i = 0; i < kUnits; ++i) {
        const int lane = i % 3;
        const int node = (i * 7) % (kNodes - 5);
        units[i]->setPosition(nodePoint(lane, node));
        units[i]->setPathPosition(gvDataPath{0, lane, node});
        units[i]->resumeWalking();
    }
}

void BM_FixedStepWithWalkingUnits(benchmark::State& state) {
    if (!ready()) {
        state.SkipWithError("no headless GPU");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    GVGameplayScene* scene = GVGameplayScene::create();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    director->mainLoop(1.0f / 60.0f);
    scene->setPlaying(true);

    GVLayerEntities* layer = GVLayerArmies::create();
    scene->addChild(layer);
    scene->setLayerEntities(layer);
    layer->loadPaths(ValueVector{Value(pathRecord())}, false);

    const ValueMap record{{"speed", Value(40)}, {"health", Value(100)},
                          {"walk_type", Value(1)}, {"skulls", Value(1)}};
    std::vector<GVUnit*> units;
    for (int i = 0; i < kUnits; ++i) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "grunt", record, nullptr, 0, 0, 0, 1, Vec2::ZERO);
        unit->setExitsAtPathEnd(false);
        layer->addChild(unit);
        units.push_back(unit);
    }
    placeUnits(units);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    // Slightly more than one step of frame time: exactly one step a call.
    const float frame = GVGameplayScene::FIXED_STEP * 1.001f;
    int sinceReset = 0;
    for (auto _ : state) {
        if (++sinceReset == 1000) {
            state.PauseTiming();
            placeUnits(units);
            sinceReset = 0;
            state.ResumeTiming();
        }
        scene->fixedUpdate(frame);
    }
    state.counters["units"] = kUnits;

    scene->setLayerEntities(nullptr);
    scene->removeAllChildren();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_FixedStepWithWalkingUnits)->Unit(benchmark::kMicrosecond);

}  // namespace
