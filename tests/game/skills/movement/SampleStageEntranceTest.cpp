// The sample stage played headless: its wave enemies come in through their
// entrance skill, and a brute's shield takes the archer's arrows before its
// health does.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "GameplayTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/settings/GameSettings.h"
#include "game/skills/GVSkillShield.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;

class SampleStageEntrance : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "sprites/testland-units.plist");
        for (const auto& [name, definition] : GameSettings::getInstance()->unitsSettings) {
            if (definition.getType() != Value::Type::MAP) continue;
            const ValueMap& record = definition.asValueMap();
            const auto animations = record.find("animations");
            if (animations == record.end() || animations->second.getType() != Value::Type::MAP) continue;
            const auto file = animations->second.asValueMap().find("animations_file");
            if (file != animations->second.asValueMap().end()) {
                GVUtils::loadAnimationFile(file->second.asString());
            }
        }
        ends = director->getEventDispatcher()->addCustomEventListener(
            "gv_event_on_spawn_end",
            [this](engine::EventCustom* event) { ++endsByUnit[event->getUserData()]; });
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(ends);
        SampleStageTest::TearDown();
    }
    // Every enemy in play now, newly seen ones noted with their entrance.
    void noteEnemies() {
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (seen.insert(unit).second) {
                    enteredBySkill[unit] =
                        dynamic_cast<GVSkillUnitSpawn*>(unit->getSkill("spawn")) != nullptr &&
                        unit->isSpawning();
                }
            }
        }
    }
    GVTower* buildArcherBesideTheRoad() {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            director->mainLoop(1.0f / 60.0f);
            for (const auto& list : layer->getEnemyLists()) {
                for (GVUnit* unit : list) {
                    if (unit->isDead() || !unit->isActive() || unit->isInPathMargin()) continue;
                    for (GVTower* holder : layer->getTowers()) {
                        const engine::Vec2 d = unit->getPosition() - holder->getRangeCenter();
                        if (std::hypot(d.x, d.y / 0.7f) < 140.0f) return buildOn(holder);
                    }
                }
            }
        }
        return nullptr;
    }
    GVTower* buildOn(GVTower* spot) {
        const ValueMap& towers = GameSettings::getInstance()->towersSettings;
        const auto definition = towers.find("archer_tower");
        if (definition == towers.end()) return nullptr;
        const engine::Vec2 at = spot->getRangeCenter();
        const engine::Vec2 rally = spot->getRallyPoint();
        layer->removeTower(spot);
        GVTower* tower = GVTowerFactory::getInstance()->createTower(
            "archer_tower", definition->second.asValueMap(), layer->getTerrainType(), 1, at, rally);
        if (tower == nullptr) return nullptr;
        layer->addTower(tower);
        tower->setSkillsLevel(1);
        return tower;
    }

    GVLayerEntities* layer = nullptr;
    engine::EventListenerCustom* ends = nullptr;
    std::map<void*, int> endsByUnit;
    std::set<GVUnit*> seen;
    std::map<GVUnit*, bool> enteredBySkill;
};

TEST_F(SampleStageEntrance, EveryWaveEnemyEntersThroughItsSpawnSkillOnce) {
    stage->launchNextWave();
    for (int frame = 0; frame < 60 * 12; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        noteEnemies();
    }
    stage->launchNextWave();
    for (int frame = 0; frame < 60 * 12; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        noteEnemies();
    }
    ASSERT_GE(seen.size(), 12u) << "both waves came in";
    int brutes = 0;
    for (GVUnit* unit : seen) {
        EXPECT_TRUE(enteredBySkill[unit]) << unit->getName();
        EXPECT_EQ(endsByUnit[unit], 1) << unit->getName();
        if (unit->getName() == "grunt_brute") ++brutes;
    }
    EXPECT_GT(brutes, 0);
}

TEST_F(SampleStageEntrance, BruteShieldEmptiesUnderArrowsBeforeItsHealthDrops) {
    stage->launchNextWave();
    GVTower* archer = buildArcherBesideTheRoad();
    ASSERT_NE(archer, nullptr);
    stage->launchNextWave();  // the wave with the brutes

    struct Watch {
        int shieldHits = 0;
        bool healthHit = false;
        int shieldWhenHealthFirstDropped = -1;
        float barWhenHealthFirstDropped = -1.0f;
    };
    std::map<GVUnit*, Watch> brutes;
    auto& services = GVBulletServices::get();
    const auto dealt = services.receiveDamage;
    ASSERT_TRUE(dealt);
    services.receiveDamage = [&, dealt, archer](GVUnit* unit, int amount, int type, int piercing,
                                                const GVBulletServices::DamageCallback& callback,
                                                GVGameObject* source, float penetration) {
        GVSkillShield* shield = unit->getShieldSkill();
        if (source != archer || unit->getName() != "grunt_brute" || shield == nullptr) {
            return dealt(unit, amount, type, piercing, callback, source, penetration);
        }
        Watch& watch = brutes[unit];
        const int health = unit->getHealth();
        const int points = shield->getShieldPoints();
        const bool hit = dealt(unit, amount, type, piercing, callback, source, penetration);
        if (shield->getShieldPoints() < points) ++watch.shieldHits;
        if (unit->getHealth() < health && !watch.healthHit) {
            watch.healthHit = true;
            watch.shieldWhenHealthFirstDropped = shield->getShieldPoints();
            GVHealthBar* bar = shield->getShieldBar();
            watch.barWhenHealthFirstDropped = bar != nullptr ? bar->getCurrent() : -1.0f;
        }
        return hit;
    };
    for (int frame = 0; frame < 60 * 40; ++frame) director->mainLoop(1.0f / 60.0f);
    services.receiveDamage = dealt;

    int checked = 0;
    for (const auto& [unit, watch] : brutes) {
        if (!watch.healthHit) continue;
        ++checked;
        EXPECT_GT(watch.shieldHits, 0);
        EXPECT_EQ(watch.shieldWhenHealthFirstDropped, 0);
        EXPECT_FLOAT_EQ(watch.barWhenHealthFirstDropped, 0.0f);
    }
    EXPECT_GT(checked, 0) << "the archer wore down at least one brute's shield";
}

}  // namespace
