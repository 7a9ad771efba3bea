// One step's target searches of a busy stage: 40 skills (towers spread along
// a 145-node path) each run the list search over 500 enemies on that path.
// Every skill filters with the full base unit filter plus a range test, as
// ranged skills do; each takes up to three targets. The stage's query is a
// plain scan of the enemy list in list order, so the figure is what the
// skills' own part of a search costs: the filter calls, the record making and
// the list replacement. Nothing is drawn.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/HeadlessGpu.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/Value.h"
#include "engine/renderer/Renderer.h"
#include "game/core/GVGameObject.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/towers/GVLayerArmies.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillTargetQueries.h"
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
constexpr int kSkills = 40;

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
    // No entry or exit margin: every enemy is in play.
    const ValueMap noMargins{{"start", Value(0)}, {"end", Value(0)}};
    return ValueMap{{"subpaths", Value(lanes)},
                    {"metadata", Value(ValueMap{{"protective_zone", Value(noMargins)}})}};
}

// A ranged skill: the base filter, then its range around the owner.
class RangedSkill : public GVSkill {
public:
    static RangedSkill* make(GVGameObject* owner, const ValueMap& record) {
        auto* skill = new RangedSkill();
        skill->init(owner, record);
        skill->retain();
        skill->autorelease();
        return skill;
    }
    bool isValidTarget(GVUnit* unit) override {
        return GVSkill::isValidTarget(unit) &&
               GVUtils::isInsideRange(centre, unit->getPosition(), 0.0f, 160.0f, Vec2::ZERO);
    }
    Vec2 centre;
};

// The stage's list query as a plain scan of its enemies.
void installScan(const std::vector<GVUnit*>& enemies) {
    GVSkillTargetQueries queries;
    queries.getUnitsInRange = [&enemies](int, int most, GVSkillSearchType,
                                         const GVSkillTargetQueries::UnitFilter& filter, bool,
                                         bool includeUntargetable) {
        GVRetainedList<GVTarget> found;
        for (GVUnit* unit : enemies) {
            if (most > 0 && static_cast<int>(found.size()) >= most) break;
            if (!unit->isActive() || unit->isInPathMargin()) continue;
            if (!includeUntargetable && !unit->canBeTargeted()) continue;
            if (!filter(unit)) continue;
            found.push_back(GVTarget::createWithObject(unit));
        }
        return found;
    };
    GVSkillTargetQueries::install(queries);
}

void BM_FortySkillsSearchFiveHundredEnemies(benchmark::State& state) {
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

    GVLayerEntities* layer = GVLayerArmies::create();
    scene->addChild(layer);
    scene->setLayerEntities(layer);
    layer->loadPaths(ValueVector{Value(pathRecord())}, false);

    const ValueMap unitRecord{
        {"speed", Value(40)}, {"health", Value(100)}, {"walk_type", Value(1)}};
    std::vector<GVUnit*> enemies;
    for (int i = 0; i < kUnits; ++i) {
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "grunt", unitRecord, nullptr, 0, 0, 0, 1, Vec2::ZERO);
        const int lane = i % 3;
        const int node = (i * 7) % (kNodes - 5);
        unit->setPosition(nodePoint(lane, node));
        unit->setPathPosition(gvDataPath{0, lane, node});
        unit->updatePathMarginFlag();
        unit->setActive(true);
        layer->addChild(unit);
        enemies.push_back(unit);
    }
    installScan(enemies);

    GVGameObject* tower = GVGameObject::create();
    tower->setArmyType(1);
    scene->addChild(tower);
    const ValueMap skillRecord{{"max_targets", Value(3)},
                               {"exclude_boss", Value(true)},
                               {"excludes_targets", Value(ValueVector{Value("ogre")})},
                               {"target_min_health_percentage", Value(0.1f)}};
    std::vector<RangedSkill*> skills;
    for (int i = 0; i < kSkills; ++i) {
        RangedSkill* skill = RangedSkill::make(tower, skillRecord);
        skill->centre = nodePoint(1, (i * kNodes) / kSkills) + Vec2(0.0f, 60.0f);
        skills.push_back(skill);
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (RangedSkill* skill : skills) found += skill->findTargets() ? 1 : 0;
        // The frame's end drains the records the searches autoreleased.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.counters["skills_with_targets"] = found;
    state.counters["searches"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSkills, benchmark::Counter::kIsRate);

    for (RangedSkill* skill : skills) skill->release();
    GVSkillTargetQueries::install({});
    scene->setLayerEntities(nullptr);
    scene->removeAllChildren();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_FortySkillsSearchFiveHundredEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
