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
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillShield.h"
#include "game/skills/movement/spawning/GVSkillUnitSpawn.h"
#include "game/towers/GVTower.h"
#include "game/units/GVHealthBar.h"
#include "game/units/GVUnit.h"

namespace {

// Plays a stage frame by frame and keeps a tally for each enemy: how it entered, how often its
// entrance ended, and what its shield bar held when its health first fell. The entrance ends
// arrive through an event listener, the rest through noteEnemies(), which has to run after every
// frame because it can only see the state of that moment. The test reads the tallies once both
// waves have been played.
class SampleStageEntrance : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        sample_stage::loadStageArt();
        // Registered before the stage is entered so that no entrance end is missed. The event's
        // user data is the unit itself, which is why the count can later be looked up by unit
        // pointer.
        ends = director->getEventDispatcher()->addCustomEventListener(
            "gv_event_on_spawn_end",
            [this](engine::EventCustom* event) { ++endsByUnit[event->getUserData()]; });
        ASSERT_NO_FATAL_FAILURE(enterStage(1));
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        // The listener's callback writes to this fixture, so it goes before the fixture does.
        director->getEventDispatcher()->removeEventListener(ends);
        kept.clear();
        SampleStageTest::TearDown();
    }
    // Every enemy in play now, newly seen ones noted with their entrance.
    void noteEnemies() {
        for (const auto& list : layer->getEnemyLists()) {
            for (GVUnit* unit : list) {
                // The insert succeeds only on first sight, so the entrance is judged in the frame
                // the unit appears; later isSpawning() may already be false for a unit that did
                // enter by its skill.
                if (seen.insert(unit).second) {
                    kept.pushBack(unit);  // no later unit takes its address
                    enteredBySkill[unit] =
                        dynamic_cast<GVSkillUnitSpawn*>(unit->getSkill("spawn")) != nullptr &&
                        unit->isSpawning();
                }
                noteShield(unit);
            }
        }
    }
    // Whether the brute's shield bar was empty when its health first fell.
    void noteShield(GVUnit* unit) {
        const GVSkillShield* shield = unit->getShieldSkill();
        // A unit already in the map is skipped, so the value kept is the one from the first wound
        // and later changes of the bar cannot overwrite it.
        if (unit->getName() != "grunt_brute" || shield == nullptr ||
            shield->getShieldBar() == nullptr || healthFellWithShield.count(unit)) {
            return;
        }
        // This compares states at the end of a frame: a bar emptied in the same frame as the first
        // loss of health is recorded as 0.
        if (unit->getHealth() < unit->getMaxHealth()) {
            healthFellWithShield[unit] = shield->getShieldBar()->getCurrent();
        }
    }
    bool bruteHealthFell() const { return !healthFellWithShield.empty(); }
    GVLayerEntities* layer = nullptr;
    engine::EventListenerCustom* ends = nullptr;
    std::map<void*, int> endsByUnit;
    // Holds bare pointers and relies on `kept` to keep the units alive. If a removed unit were
    // freed, a new one at its address would pass for seen and add its entrance end to the old
    // count.
    std::set<GVUnit*> seen;
    engine::Vector<GVUnit*> kept;
    std::map<GVUnit*, bool> enteredBySkill;
    std::map<GVUnit*, float> healthFellWithShield;
};

TEST_F(SampleStageEntrance, EveryWaveEnemyEntersThroughItsSpawnSkillOnceAndShieldsTakeArrowsFirst) {
    // An archer beside the road's entrance, where the second wave's brutes
    // walk in.
    const engine::Vec2 entrance(120, 540);
    GVTower* holder = nullptr;
    // Picks the holder nearest the entrance, so that the archer built on it has the brutes in
    // reach as they walk in.
    for (GVTower* tower : layer->getTowers()) {
        if (tower->getName() != "holder") continue;
        if (holder == nullptr ||
            tower->getPosition().distance(entrance) < holder->getPosition().distance(entrance)) {
            holder = tower;
        }
    }
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(sample_stage::buildOn(layer, holder, "archer_tower"), nullptr);
    stage->launchNextWave();
    for (int frame = 0; frame < 60 * 12; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        noteEnemies();
    }
    stage->launchNextWave();
    // Runs for at least 12 s (720 frames) so that the second wave can finish entering, then goes
    // on until a brute is wounded, up to 25 s (1500 frames).
    for (int frame = 0; frame < 60 * 25 && (frame < 60 * 12 || !bruteHealthFell()); ++frame) {
        director->mainLoop(1.0f / 60.0f);
        noteEnemies();
    }
    // Without these two checks the loops below could pass with nothing to look at.
    ASSERT_GE(seen.size(), 12u) << "both waves came in";
    ASSERT_TRUE(bruteHealthFell()) << "the archer wounds a brute";
    for (const auto& [unit, bar] : healthFellWithShield) {
        EXPECT_EQ(bar, 0.0f) << "the shield bar is empty before the health falls";
    }
    int brutes = 0;
    for (GVUnit* unit : seen) {
        EXPECT_TRUE(enteredBySkill[unit]) << unit->getName();
        // A unit with no recorded end reads as 0 here, so a missing end fails just as a doubled
        // one does, and so does an entrance still running when the loop stopped.
        EXPECT_EQ(endsByUnit[unit], 1) << unit->getName();
        if (unit->getName() == "grunt_brute") ++brutes;
    }
    EXPECT_GT(brutes, 0);
}

}  // namespace
