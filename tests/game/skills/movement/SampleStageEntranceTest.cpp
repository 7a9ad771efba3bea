// The sample stage played headless: its wave enemies come in through their
// entrance skill, and a brute's shield takes the archer's arrows before its
// health does.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/bullets/GVBulletServices.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skills/GVSkillShield.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"
#include "game/towers/GVTower.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

namespace {

class SampleStageEntrance : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        sample_stage::loadStageArt();
        ends = director->getEventDispatcher()->addCustomEventListener(
            "gv_event_on_spawn_end",
            [this](engine::EventCustom* event) { ++endsByUnit[event->getUserData()]; });
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(ends);
        kept.clear();
        SampleStageTest::TearDown();
    }
    // Every enemy in play now, newly seen ones noted with their entrance.
    void noteEnemies() {
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (seen.insert(unit).second) {
                    kept.pushBack(unit);  // no later unit takes its address
                    enteredBySkill[unit] =
                        dynamic_cast<GVSkillUnitSpawn*>(unit->getSkill("spawn")) != nullptr &&
                        unit->isSpawning();
                }
            }
        }
    }
    GVTower* buildArcherBesideTheRoad() {
        GVTower* holder = sample_stage::holderBesideTheRoad(director, layer, 140.0f);
        return holder != nullptr ? sample_stage::buildOn(layer, holder, "archer_tower") : nullptr;
    }

    GVLayerEntities* layer = nullptr;
    engine::EventListenerCustom* ends = nullptr;
    std::map<void*, int> endsByUnit;
    std::set<GVUnit*> seen;
    engine::Vector<GVUnit*> kept;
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
