// The sample stage played headless: its wave enemies come in through their
// entrance skill.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GameplayTestSupport.h"
#include "SampleStageSupport.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"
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

}  // namespace
