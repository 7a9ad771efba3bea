#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "game/app/GameSettings.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skills/GVSkill.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The sample stage "testland" 1 played as the running scene, with its stage
// services installed; the tests watch the damage the services deal.
class SampleStageArcher : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths = files->getSearchPaths();
        const std::string bundle = std::string(VELMORA_SOURCE_DIR) + "/bundle/";
        for (const char* folder : {"", "levels/", "maps/", "animations/", "sprites/"}) {
            files->addSearchPath(bundle + folder);
        }
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("testland", 1, {});
        ASSERT_NE(stage, nullptr);
        stage->retain();
        director->replaceScene(stage);
        director->mainLoop(1.0f / 60.0f);
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        if (stage) {
            stage->unscheduleUpdate();
            stage->stopAllActions();
            stage->removeAllChildren();
            director->replaceScene(scene);
            director->mainLoop(1.0f / 60.0f);
            stage->release();
            drain();
        }
        GameplayTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
    }

    // Replaces the holder `spot` with a tower of `type`, as building on it
    // does.
    GVTower* buildOn(GVTower* spot, const std::string& type) {
        const ValueMap& towers = GameSettings::getInstance()->towersSettings;
        const auto definition = towers.find(type);
        if (definition == towers.end()) return nullptr;
        const engine::Vec2 at = spot->getRangeCenter();
        const engine::Vec2 rally = spot->getRallyPoint();
        layer->removeTower(spot);
        GVTower* tower = GVTowerFactory::getInstance()->createTower(
            type, definition->second.asValueMap(), layer->getTerrainType(), 1, at, rally);
        if (tower == nullptr) return nullptr;
        layer->addTower(tower);
        // A tower built at level 1: its skills take their level-1 stats.
        tower->setSkillsLevel(1);
        return tower;
    }

    // A holder beside the road: the first wave is watched until one of its
    // enemies walks within `reach` (a half width of a range ellipse) of one.
    GVTower* holderBesideTheRoad(float reach) {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            director->mainLoop(1.0f / 60.0f);
            for (const auto& list : layer->getEnemyLists()) {
                for (GVUnit* unit : list) {
                    if (unit->isDead() || !unit->isActive() || unit->isInPathMargin()) continue;
                    for (GVTower* holder : layer->getTowers()) {
                        const engine::Vec2 d = unit->getPosition() - holder->getRangeCenter();
                        // The range is an ellipse 0.7 times as high as wide.
                        if (std::hypot(d.x, d.y / 0.7f) < reach) return holder;
                    }
                }
            }
        }
        return nullptr;
    }

    GVGameplayScene* stage = nullptr;
    GVLayerEntities* layer = nullptr;
    std::vector<std::string> savedPaths;
};

// An archer tower beside the road shoots the first wave walking past: its
// arrows deal damage and kill.
TEST_F(SampleStageArcher, AnArcherTowerShootsTheFirstWave) {
    stage->launchNextWave();
    // Inside the reach of the archer's range of 320 (160 to each side).
    GVTower* holder = holderBesideTheRoad(140.0f);
    ASSERT_NE(holder, nullptr) << "an enemy walks past a holder";
    GVTower* archer = buildOn(holder, "archer_tower");
    ASSERT_NE(archer, nullptr);
    GVSkill* arrows = archer->getSkill("arrows");
    ASSERT_NE(arrows, nullptr);
    EXPECT_GT(arrows->getRange(), 0);

    // Every blow the stage deals passes its services: count the archer's.
    int damage = 0;
    std::set<GVUnit*> killed;
    auto& services = GVBulletServices::get();
    const auto dealt = services.receiveDamage;
    ASSERT_TRUE(dealt);
    services.receiveDamage = [&, dealt, archer](GVUnit* unit, int amount, int type, int piercing,
                                                const GVBulletServices::DamageCallback& callback,
                                                GVGameObject* source, float penetration) {
        const int before = unit->getHealth();
        const bool hit = dealt(unit, amount, type, piercing, callback, source, penetration);
        if (source == archer) {
            damage += before - unit->getHealth();
            if (unit->isDead()) killed.insert(unit);
        }
        return hit;
    };

    for (int frame = 0; frame < 60 * 20 && killed.empty(); ++frame) {
        director->mainLoop(1.0f / 60.0f);
    }
    services.receiveDamage = dealt;
    EXPECT_GT(damage, 0);
    EXPECT_GT(killed.size(), 0u);
}

}  // namespace
