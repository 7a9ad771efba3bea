// One full fixed step of the sample stage (testland 1) scaled up to 500
// enemies: the stage is built by the scene's own stage start (tile map,
// level, holders, HUD, lives), then 500 of the stage's "grunt" enemies are
// spread over the path's lanes and nodes. Each step runs every object's
// update, the wave list and the world step, and the end-of-stage check,
// with the engine's actions, which end deaths and fade bodies and decals.
// Enemies that escape cost lives, so the stage is given lives enough to
// stay in play; every 1000 steps the enemies are put back. Nothing is
// drawn: the figure is the simulation alone.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/HeadlessGpu.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/uikit/GVAssetGroups.h"
#include "game/units/GVUnit.h"
#include "game/uikit/GVUtils.h"

namespace {

constexpr int kEnemies = 500;

bool ready() {
    static const bool ready = [] {
        if (!bench::startHeadlessRenderer(1068, 600)) return false;
        // The bundle's art at the game's two pixels a point.
        engine::Director::getInstance()->setContentScaleFactor(2.0f);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        for (const char* folder : {"", "levels/", "maps/", "animations/", GVAssetGroups::kSpriteRoot}) {
            files->addSearchPath(std::string(VELMORA_BUNDLE_DIR) + folder);
        }
        return true;
    }();
    return ready;
}

std::vector<GVUnit*> spawnEnemies(GVLayerEntities* layer) {
    std::vector<GVUnit*> enemies;
    const int nodes = static_cast<int>(layer->getPath(0)->getLane(0)->size());
    for (int i = 0; i < kEnemies; ++i) {
        const int64_t lane = i % 3;
        const int node = (i * 7) % (nodes - 10);
        GVUnit* unit = layer->spawnUnit("grunt", (lane << 32) | 0, node, 0, 0, false, 0, 0.0f,
                                        0.0f, true, "");
        if (unit != nullptr) {
            unit->retain();
            enemies.push_back(unit);
        }
    }
    return enemies;
}

void releaseEnemies(std::vector<GVUnit*>& enemies) {
    for (GVUnit* unit : enemies) {
        unit->removeFromParent();
        unit->release();
    }
    enemies.clear();
}

void BM_SampleStageFixedStep(benchmark::State& state) {
    if (!ready()) {
        state.SkipWithError("no headless GPU");
        return;
    }
    GVUtils::seedRandom(5);
    engine::Director* director = engine::Director::getInstance();
    GVGameplayScene* scene = GVGameplayScene::createForStage("testland", 1, {});
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    director->mainLoop(1.0f / 60.0f);
    GVLayerEntities* layer = scene->getLayerEntities();
    if (layer == nullptr) {
        state.SkipWithError("the sample stage did not load");
        return;
    }
    scene->updateLives(1000000, 0.0f, false);
    std::vector<GVUnit*> enemies = spawnEnemies(layer);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    // Slightly more than one step of frame time: one step a call (two once
    // in a thousand calls).
    const float frame = GVGameplayScene::FIXED_STEP * 1.001f;
    engine::Scheduler* scheduler = director->getScheduler();
    int sinceReset = 0;
    for (auto _ : state) {
        if (++sinceReset == 1000) {
            state.PauseTiming();
            releaseEnemies(enemies);
            enemies = spawnEnemies(layer);
            engine::PoolManager::getInstance()->getCurrentPool()->clear();
            sinceReset = 0;
            state.ResumeTiming();
        }
        scheduler->update(frame);
    }
    state.counters["enemies"] = static_cast<double>(enemies.size());
    state.counters["playing"] = scene->isPlaying() ? 1 : 0;

    releaseEnemies(enemies);
    scene->unscheduleUpdate();
    scene->stopAllActions();
    scene->removeAllChildren();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_SampleStageFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
