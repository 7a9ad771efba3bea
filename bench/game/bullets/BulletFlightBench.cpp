// One fixed step of a stage with 300 bullets in flight: half of them arc on
// parabolas, half home in on their units, all aimed at one of 50 standing
// enemies (held off the stage, so they stand still). Every bullet moves, turns and runs its arrival test; those that
// arrive run the full hit (reach test, damage roll, the damage call) and
// are replaced by a new bullet from the factory, as towers keep firing.
// The stage runs on the headless device (bullets are sprites) but nothing
// is drawn: the figure is the simulation alone.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/HeadlessGpu.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Value.h"
#include "engine/renderer/Renderer.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitFactory.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

constexpr int kBullets = 300;
constexpr int kUnits = 50;

bool ready() {
    return bench::startHeadlessRenderer(1068, 600);
}

void BM_FixedStepWithBulletsInFlight(benchmark::State& state) {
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

    int64_t blows = 0;
    GVBulletServices& services = GVBulletServices::get();
    services.receiveDamage = [&blows](GVUnit*, int amount, int, int, const auto&, GVGameObject*,
                                      float) {
        blows += amount;
        return true;
    };

    const ValueMap unitRecord{{"health", Value(100)},
                              {"hit_position", Value(ValueMap{{"x", Value(0)}, {"y", Value(12)}})}};
    std::vector<GVUnit*> units;
    for (int i = 0; i < kUnits; ++i) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "grunt", unitRecord, nullptr, 0, 0, 0, 1, Vec2(400.0f + 10.0f * i, 100.0f + 6.0f * i));
        // Targets only: held here, off the stage, so they stand still.
        unit->setActive(true);
        unit->retain();
        units.push_back(unit);
    }
    const ValueMap arrow{{"type", Value("parabole")}, {"t1", Value(40)},  {"step", Value(40)},
                         {"g", Value(-2)},            {"damage", Value(5)}, {"towards_unit", Value(true)},
                         {"rotation", Value(ValueMap{{"type", Value(1)}})}};
    const ValueMap missile{{"type", Value("self_guided")}, {"step", Value(400)},
                           {"damage", Value(5)},          {"towards_unit", Value(true)},
                           {"rotation", Value(ValueMap{{"type", Value(1)}})}};

    int fired = 0;
    std::vector<GVBullet*> flying;
    // Keeps 300 bullets in the air, starting new ones from the left edge.
    auto refill = [&] {
        std::erase_if(flying, [](GVBullet* bullet) {
            const bool done = !bullet->isInitialised();
            if (done) bullet->release();
            return done;
        });
        while (static_cast<int>(flying.size()) < kBullets) {
            GVUnit* unit = units[fired % kUnits];
            GVBullet* bullet = GVBulletFactory::getInstance()->createBullet(
                fired % 2 ? missile : arrow, Vec2(0.0f, 40.0f + (fired % 97)),
                GVTarget::createWithObject(unit), nullptr, 1);
            ++fired;
            layer->addChild(bullet);
            bullet->retain();
            flying.push_back(bullet);
        }
    };
    refill();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    const float frame = GVGameplayScene::FIXED_STEP * 1.001f;
    int sincePool = 0;
    for (auto _ : state) {
        scene->fixedUpdate(frame);
        refill();
        if (++sincePool == 60) {
            engine::PoolManager::getInstance()->getCurrentPool()->clear();
            sincePool = 0;
        }
    }
    state.counters["bullets"] = kBullets;
    state.counters["fired"] = benchmark::Counter(fired, benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(blows);

    for (GVBullet* bullet : flying) bullet->release();
    for (GVUnit* unit : units) unit->release();
    services = GVBulletServices{};
    scene->setLayerEntities(nullptr);
    scene->removeAllChildren();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_FixedStepWithBulletsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
