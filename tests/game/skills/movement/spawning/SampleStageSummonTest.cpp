// The sample stage played headless: a summoner calls grunts around itself
// and a splitter bursts into splitlings; every newcomer enters through its
// entrance skill, and the stage is not won while one of them lives.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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

// Plays stage 1 frame by frame through the director and follows the enemies by name as they
// appear, enter and die. The fixture enters the stage, keeps its entity layer and counts the win
// events. The test then puts enemies on the path and waits for a condition on the living units or
// on that count. The listener points back at the fixture, so it is removed before the base class
// tears down.
class SampleStageSummon : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        sample_stage::loadStageArt();
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        wins = director->getEventDispatcher()->addCustomEventListener(
            "vl_win_stage", [this](engine::EventCustom*) { ++winCount; });
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(wins);
        SampleStageTest::TearDown();
    }
    GVUnit* enemy(const std::string& type, int node) {
        return layer->spawnUnit(type, 0, node, 0, 0, false, 0, 0.0f, 0.0f, false, "");
    }
    // The result is a separate list, so a caller can kill the units while looping over it. Units
    // that are dead but still listed by the layer are left out.
    std::vector<GVUnit*> living(const std::string& name) const {
        std::vector<GVUnit*> found;
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                if (unit->getName() == name && !unit->isDead()) found.push_back(unit);
            }
        }
        return found;
    }
    // Runs frames until `done` holds, at most `seconds`; false on time-out.
    template <typename Done>
    bool runUntil(float seconds, Done done) {
        // Ten seconds make 600 frames. `done` is asked before each frame and once more after the
        // last, so a condition met by the final frame still counts.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            director->mainLoop(1.0f / 60.0f);
        }
        return done();
    }
    // Having the skill is not enough: the unit must be in its entrance at this moment, so this has
    // to be asked soon after it appears.
    static bool entersBySkill(GVUnit* unit) {
        return dynamic_cast<GVSkillUnitSpawn*>(unit->getSkill("spawn")) != nullptr &&
               unit->isSpawning();
    }

    GVLayerEntities* layer = nullptr;
    engine::EventListenerCustom* wins = nullptr;
    int winCount = 0;
};

TEST_F(SampleStageSummon, NewcomersEnterThroughTheirSpawnSkillAndHoldTheStage) {
    GVUnit* summoner = enemy("summoner", 40);
    ASSERT_NE(summoner, nullptr);
    // With the waves declared over, what should hold back the win from here on is the enemies
    // still alive.
    stage->onAllWavesSpawned();
    // The wait stops in the frame that shows the second grunt, early enough for both to be still
    // entering when they are checked.
    ASSERT_TRUE(runUntil(10.0f, [&] { return living("grunt").size() == 2; }))
        << "the summoner's cast brings two grunts";
    for (GVUnit* grunt : living("grunt")) {
        EXPECT_TRUE(entersBySkill(grunt));
        EXPECT_LT(grunt->getPosition().distance(summoner->getTargetPosition()), 51.0f)
            << "on the ring around the summoner";
    }

    GVUnit* splitter = enemy("splitter", 60);
    ASSERT_NE(splitter, nullptr);
    // No frame runs between these deaths, and the splitter goes last, so the splitlings are the
    // only enemies left to hold the stage.
    for (GVUnit* unit : living("grunt")) unit->die(true, true, true, true);
    summoner->die(true, true, true, true);
    splitter->die(true, true, true, true);
    // Each splitling is looked at in the frame it appears.
    std::map<GVUnit*, bool> entered;
    ASSERT_TRUE(runUntil(1.0f, [&] {
        // `emplace` keeps the first answer for each unit, so a splitling that finishes its
        // entrance before the other appears is not overwritten with false.
        for (GVUnit* unit : living("splitling")) entered.emplace(unit, entersBySkill(unit));
        return entered.size() == 2;
    })) << "the splitter bursts into two splitlings";
    for (const auto& [unit, bySkill] : entered) EXPECT_TRUE(bySkill);

    // Here the time-out is the expected result: 240 frames must pass without a win. The count
    // starts at zero, so an earlier win would fail this too.
    EXPECT_FALSE(runUntil(4.0f, [&] { return winCount > 0; }))
        << "two splitlings live: the stage waits";
    EXPECT_TRUE(layer->hasUnitsAlive());
    for (GVUnit* unit : living("splitling")) unit->die(true, true, true, true);
    EXPECT_TRUE(runUntil(10.0f, [&] { return winCount > 0; })) << "then it is won";
}

}  // namespace
