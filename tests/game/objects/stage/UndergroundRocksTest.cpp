/*
 * Piles of rocks block a closed path until a controller blows them up, which opens the
 * path-finding grid and later the path itself. A pile finds the controller that opens its path
 * when it is placed, so the tests make the controller first. The tests then step the fight and
 * build phases and check three separate moments: the opening of the grid, the visible blast of the
 * pile, and the activation of the path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SkillTestSupport.h"
#include "WeatherTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "game/level/GVAStar.h"
#include "game/level/GVAStarNode.h"
#include "game/level/GVPath.h"
#include "game/objects/stage/COUndergroundRocks.h"

namespace {

using namespace weather_test;

// A path-finding grid of 100 x 60 cells, all blocked but the top-left pair,
// under the stage; path 1 (200 points above path 0) is closed, and a pile
// of rocks at (500, 300) belongs to it.
class UndergroundRocksTest : public WeatherTest {
protected:
    static constexpr int kColumns = 100;
    static constexpr int kRows = 60;
    const Vec2 kPile{500.0f, 300.0f};

    void SetUp() override {
        WeatherTest::SetUp();
        loadPaths({level_test::pathRecord(120, {}, 0.0f, 200.0f)});
        // Closed by hand so that a later active state can only be the controller's work.
        layer->getPath(1)->setActive(false);
        ValueVector cells;
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                // Two neighbouring cells stay open so that the search at the end of the set-up has
                // a route to find. The points (5, 595) and (15, 595) fall in columns 0 and 1 of
                // row 0, which makes row 0 the top row.
                const bool open = r == 0 && c < 2;
                cells.emplace_back(
                    ValueMap{{"column", Value(c)}, {"row", Value(r)}, {"walkable", Value(open)}});
            }
        }
        layer->setAStar(GVAStar::create(cells));
        // Fills the path finder's cache of regions while the pile still
        // blocks its cells.
        EXPECT_TRUE(canWalk(Vec2(5, 595), Vec2(15, 595)));
    }

    // Builds the controller through the factory and gives null if the record yields another type.
    // The extra retain keeps the object alive after it removes itself from the stage, so tests can
    // still ask about it.
    COUndergroundRocksController* controller(ValueMap record) {
        record["key"] = "underground_rocks_controller";
        auto* object = dynamic_cast<COUndergroundRocksController*>(
            GVCommonObjectFactory::getInstance()->createObject(record, Vec2(), nullptr, nullptr));
        if (object == nullptr) return nullptr;
        object->retain();
        kept.push_back(object);
        top->addChild(object);
        return object;
    }
    // Every pile belongs to path 1 and plays the same sound; a test may change the delay of the
    // blast, otherwise 0.5 s.
    COUndergroundRocks* pile(ValueMap record = {}) {
        record["key"] = "underground_rocks";
        record["path"] = 1;
        if (!record.count("delay_explode")) record["delay_explode"] = 0.5f;
        record["explode_sound"] = "rocks_boom";
        return dynamic_cast<COUndergroundRocks*>(place(record, kPile));
    }
    bool canWalk(const Vec2& from, const Vec2& to) {
        return !layer->getAStar()->findPath(1, from.x, from.y, to.x, to.y).empty();
    }
    // Across the middle of the block opened around the pile.
    bool throughPile() { return canWalk(kPile + Vec2(-15, 0), kPile + Vec2(15, 0)); }
    // Counts actions running on the scene node itself, so actions on piles or controllers do not
    // show here.
    bool shaking() const {
        return scene->getActionManager()->getNumberOfRunningActionsInTarget(scene) > 0;
    }

    skill_test::RecordingSoundPlayer sounds;
};

TEST_F(UndergroundRocksTest, PilesExplodeAfterTheDelayOfFightInTheirWave) {
    COUndergroundRocksController* owner =
        controller(ValueMap{{"explode_wave", Value(3)},
                            {"delay_to_explode", Value(4.0f)},
                            {"activate_paths", Value(ValueVector{Value(1)})},
                            {"delay_activate_paths", Value(2.0f)}});
    COUndergroundRocks* rocks = pile();
    // The match is made through activate_paths, which names the pile's path 1.
    ASSERT_EQ(owner->getRocks().size(), 1u) << "the pile registered with its path's controller";

    // Five seconds in wave 2 are longer than the delay of 4 s, yet add nothing because the wave is
    // not 3.
    fight(2);
    run(5.0f);
    fight(3);
    run(3.0f);
    buildPhase();
    run(5.0f);
    EXPECT_FALSE(owner->hasExploded()) << "build time does not count";
    // The count resumes where the build phase paused it: 3.0 + 0.9 = 3.9 s is short of 4.0, and
    // the next 0.2 s passes it.
    fight(3);
    run(0.9f);
    EXPECT_FALSE(owner->hasExploded());
    EXPECT_FALSE(throughPile());
    run(0.2f);
    ASSERT_TRUE(owner->hasExploded());
    EXPECT_TRUE(throughPile()) << "the grid opens at once and the region cache is cleared";
    EXPECT_FALSE(removed(rocks)) << "the blast shows after the pile's own delay";
    EXPECT_TRUE(sounds.played.empty());
    // The explosion came about 0.1 s before the last check, so now about 0.7 s have passed: beyond
    // the pile's 0.5 s, but short of the 2 s the path waits.
    run(0.6f);
    EXPECT_TRUE(removed(rocks));
    EXPECT_EQ(sounds.played, std::vector<std::string>{"rocks_boom"});

    EXPECT_FALSE(layer->getPath(1)->isActive());
    EXPECT_FALSE(removed(owner));
    // Brings the time since the explosion to about 2.2 s, past the delay of 2 s; the controller
    // leaves once its path is open.
    run(1.5f);
    EXPECT_TRUE(layer->getPath(1)->isActive());
    EXPECT_TRUE(removed(owner));
}

TEST_F(UndergroundRocksTest, AControllerOnBaseActsInTheBuildPhase) {
    buildPhase();
    scene->setCurrentWaveNumber(0);
    // No wave and no delay are given, so one frame is enough. Path 9 does not exist and must not
    // keep path 1 from opening.
    COUndergroundRocksController* owner = controller(ValueMap{
        {"on_base", Value(true)}, {"activate_paths", Value(ValueVector{Value(1), Value(9)})}});
    pile();
    run(1.0f / 60.0f);
    EXPECT_TRUE(owner->hasExploded());
    EXPECT_TRUE(throughPile());
    run(0.1f);
    EXPECT_TRUE(layer->getPath(1)->isActive()) << "an index naming no path is only logged";
    EXPECT_TRUE(removed(owner));
}

TEST_F(UndergroundRocksTest, AChallengeOpensEverythingAtOnceUnseenAndUnheard) {
    // The challenge is set before anything is created, because the pile is already hidden when it
    // is placed, before any frame runs.
    scene->setChallengeData(ValueMap{{"challenge_id", Value(4)}});
    COUndergroundRocksController* owner =
        controller(ValueMap{{"explode_wave", Value(3)},
                            {"delay_to_explode", Value(4.0f)},
                            {"activate_paths", Value(ValueVector{Value(1)})}});
    COUndergroundRocks* rocks = pile();
    EXPECT_FALSE(rocks->isVisible());
    // No fight is started, so neither wave 3 nor the delay of 4 s can have been reached; the
    // challenge skips both.
    run(1.0f / 60.0f);
    EXPECT_TRUE(removed(owner));
    EXPECT_TRUE(throughPile());
    EXPECT_TRUE(layer->getPath(1)->isActive());
    // Well past the pile's own delay of 0.5 s, so a blast merely put off would have been seen or
    // heard by now.
    run(2.0f);
    EXPECT_FALSE(removed(rocks)) << "the hidden pile stays";
    EXPECT_FALSE(shaking());
    EXPECT_TRUE(sounds.played.empty());
    scene->setChallengeData({});
}

TEST_F(UndergroundRocksTest, APileOfAPathNoControllerOpensNeverExplodes) {
    // Without activate_paths the controller has no path in common with the pile, so the pile does
    // not register even though it is placed afterwards.
    COUndergroundRocksController* owner = controller(ValueMap{{"explode_wave", Value(1)}});
    COUndergroundRocks* rocks = pile();
    EXPECT_TRUE(owner->getRocks().empty());
    run(1.0f / 60.0f);
    EXPECT_TRUE(removed(owner)) << "with nothing to open it leaves in the step it explodes";
    // Twice the pile's delay of 0.5 s, so a pile that had been set off would be gone.
    run(1.0f);
    EXPECT_FALSE(removed(rocks));
    EXPECT_FALSE(throughPile());
}

}  // namespace
