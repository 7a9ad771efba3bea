// The target queries of one fixed step: 500 enemies spread over one
// 145-node path (3 lanes) and 40 towers along it, each asking once for the
// enemy closest to the exit inside its range ellipse (width 200), searched
// by target priority as tower skills search. Nothing is drawn; the figure is
// the 40 searches of a step, the autorelease pool emptied every step as
// the frame does.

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
#include "game/skillcore/GVSkill.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

constexpr int kNodes = 145;
constexpr int kUnits = 500;
constexpr int kTowers = 40;
constexpr int kRange = 200;

bool ready() {
    return bench::startHeadlessRenderer(1068, 600);
}

Vec2 nodePoint(int lane, int node) { return Vec2(8.0f * node, 300.0f + 10.0f * lane); }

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

void BM_TowerTargetSearchesPerStep(benchmark::State& state) {
    if (!ready()) {
        state.SkipWithError("no headless GPU");
        return;
    }
    GVUtils::seedRandom(5);
    engine::Director* director = engine::Director::getInstance();
    GVGameplayScene* scene = GVGameplayScene::create();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    director->mainLoop(1.0f / 60.0f);

    GVLayerEntities* layer = GVLayerArmies::create();
    scene->addChild(layer);
    scene->setLayerEntities(layer);
    layer->loadPaths(ValueVector{Value(pathRecord())}, false);

    for (int i = 0; i < kUnits; ++i) {
        // A few units of a higher priority, as armoured or boss units are.
        const ValueMap record{{"health", Value(100 + i % 7)},
                              {"walk_type", Value(1)},
                              {"target_priority", Value(i % 25 == 0 ? 1 : 0)}};
        const int lane = i % 3;
        const int node = 5 + (i * 7) % (kNodes - 10);
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "grunt", record, nullptr, 0, 0, 0, 1, nodePoint(lane, node));
        unit->setPathPosition(gvDataPath{0, lane, node});
        unit->updatePathMarginFlag();
        layer->addUnitToLayer(unit);
    }
    std::vector<Vec2> towers;
    for (int t = 0; t < kTowers; ++t) {
        towers.emplace_back(30.0f + 28.0f * t, t % 2 == 0 ? 250.0f : 350.0f);
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    int found = 0;
    for (auto _ : state) {
        for (const Vec2& centre : towers) {
            const auto inRange = [&centre](GVUnit* unit) {
                return !unit->isDead() && GVUtils::isInsideEllipse(kRange, unit->getPosition(),
                                                                  centre);
            };
            engine::Vector<GVTarget*> targets = layer->getUnitsInRange(
                0, 1, static_cast<int>(GVSkillSearchType::CLOSE_TO_EXIT), inRange, true, false);
            found += static_cast<int>(targets.size());
        }
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    benchmark::DoNotOptimize(found);
    state.counters["units"] = kUnits;
    state.counters["searches"] = kTowers;

    scene->setLayerEntities(nullptr);
    scene->removeAllChildren();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_TowerTargetSearchesPerStep)->Unit(benchmark::kMicrosecond);

}  // namespace
