/*
 * Tests three stage objects that the player taps: an assembly line whose spawn can be cancelled, a
 * memory game of four pads, and a spot that sends a guest unit down the path. They share a fixture
 * that loads one path and a plain unit type, and each group adds its own records on top. A test
 * alternates taps with stretches of running time, so the result depends on the moment of each tap.
 * The outcome is read from the object's counters and from the units on the entities layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathFixtures.h"
#include "TouchObjectTestSupport.h"
#include "engine/base/EventListenerCustom.h"
#include "game/level/GVGenericSpawner.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/stage/COAssemblyLine.h"
#include "game/objects/stage/CODelver.h"
#include "game/objects/stage/COSimon.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVUnit.h"

namespace objects_test {
namespace {

// The stage's one path (60 nodes along y = 300) and a "walker" unit type.
class StageTouchTest : public TouchObjectTest {
protected:
    void SetUp() override {
        TouchObjectTest::SetUp();
        loadPaths({level_test::pathRecord(60)});
        GameSettings::getInstance()->unitsSettings["walker"] =
            ValueMap{{"health", Value(10)}, {"speed", Value(30)}};
    }
    std::vector<GVUnit*> units() const {
        std::vector<GVUnit*> found;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* unit = dynamic_cast<GVUnit*>(child)) found.push_back(unit);
        }
        return found;
    }
    // Gives an object's "animations" record in which each of the given names plays the same test
    // animation, so the object finds an entry for each state it goes through.
    static ValueMap bodyOf(std::initializer_list<const char*> names) {
        ValueVector items;
        for (const char* name : names) {
            items.emplace_back(
                ValueMap{{"key", Value(name)}, {"name", Value("objects_test_boom")}});
        }
        return ValueMap{{"items", Value(items)}};
    }
};

// --- The assembly line ---------------------------------------------------------------

// A line placed by the level's wave-tied spawner as its object 0, with
// "wait" 3; starting it plans two walkers half a second apart.
class AssemblyLineTest : public StageTouchTest {
protected:
    void SetUp() override {
        StageTouchTest::SetUp();
        const ValueMap line{
            {"key", Value("assembly_line")},
            {"position", Value(level_test::point(kAt))},
            {"wait", Value(3.0f)},
            {"animations", Value(bodyOf({"disabled", "enabledstart", "enabledloop", "spawnstart",
                                         "spawnloop", "spawnstop", "cancel"}))}};
        // The spawner builds the line from its "objects" list, so the fixture gets no pointer to
        // it and has to search the layer.
        layer->setupCustomSpawners(
            ValueMap{{"objects", Value(ValueVector{Value(line)})},
                     {"groups", Value(ValueMap{{"g", Value(ValueVector{Value("group1")})}})}});
        root = layer->getMegaSpawnerController();
        ASSERT_NE(root, nullptr);
        for (engine::Node* child : layer->getChildren()) {
            if (auto* found = dynamic_cast<COAssemblyLine*>(child)) assembly = found;
        }
        ASSERT_NE(assembly, nullptr);
    }
    // Raises the event as a wave would, pointing at object 0, the line. Time in the tests below
    // counts from this call.
    void start() {
        const ValueMap walkers{{"is_unit", Value(true)}, {"type", Value("walker")},
                               {"subpath", Value(0)},    {"cant", Value(2)},
                               {"interval", Value(0.5f)}};
        root->runEvent(ValueMap{
            {"group", Value("g")},
            {"object", Value(0)},
            {"config", Value(ValueMap{{"spawns", Value(ValueVector{Value(walkers)})},
                                      {"interval_spawns", Value(0.0f)}})}});
    }
    GVMegaGenericSpawnerController* root = nullptr;
    COAssemblyLine* assembly = nullptr;
};

TEST_F(AssemblyLineTest, WithoutATapTheFirstUnitLeavesAThirdOfASecondAfterTheWait) {
    start();
    // The first unit is due at 3 + 1/3 seconds. At 3.25 there is none, at 3.4 there is one, and
    // the second follows half a second later, after the last check.
    run(3.25f);
    EXPECT_TRUE(units().empty());
    EXPECT_FALSE(assembly->isTouchEnabled()) << "the spawning has begun";
    run(0.15f);
    EXPECT_EQ(units().size(), 1u);
}

TEST_F(AssemblyLineTest, ATapInTheArmedWindowCancelsTheSpawn) {
    start();
    run(0.5f);
    tap();
    EXPECT_EQ(assembly->getTouchCount(), 0) << "not armed in its first second";
    // Brings the time to 2 seconds: past the first second, in which taps are ignored, and before
    // the wait of 3 is over.
    run(1.5f);
    EXPECT_TRUE(assembly->isTouchEnabled());
    tap();
    tap();
    EXPECT_EQ(assembly->getTouchCount(), 1) << "the first tap disarms, the second is ignored";
    EXPECT_FALSE(assembly->isTouchEnabled());
    // Runs to 6 seconds, well past the times at which both walkers would have left.
    run(4.0f);
    EXPECT_TRUE(units().empty());
}

// --- The memory pads -------------------------------------------------------------------

class SimonTest : public StageTouchTest {
protected:
    static constexpr float kPadGap = 120.0f;

    // Fills the four pads and the starting length into the caller's record, so a test passes just
    // the keys it cares about. The result is null if the object could not be made.
    COSimonController* controller(int startLevel, ValueMap extra = {}) {
        ValueVector pads;
        for (int i = 0; i < 4; ++i) {
            const ValueMap pad{{"key", Value("simon_objects")},
                               {"layer", Value("entities")},
                               {"sprite", Value("explosion_run_0001.png")},
                               {"sprite_light", Value("explosion_run_0002.png")},
                               {"sprite_fail", Value("explosion_run_0003.png")}};
            pads.emplace_back(ValueMap{
                {"position", Value(level_test::point(Vec2(kPadGap * static_cast<float>(i), 0)))},
                {"object", Value(pad)}});
        }
        extra["key"] = "simon_controller";
        extra["simon_objects"] = pads;
        extra["sequence_start_level"] = startLevel;
        return dynamic_cast<COSimonController*>(place(extra, Vec2(100, 450)));
    }
    void touchPad(COSimonController* game, int index) {
        // The pad is asked for its position, so the tap stays right wherever the controller put
        // it.
        tap(game->getPads()[static_cast<size_t>(index)]->getPosition());
    }
    // Touches the pads in the order shown, or the wrong pad at `wrongAt`.
    void repeat(COSimonController* game, int wrongAt = -1) {
        // A copy is needed: the last right touch lengthens the order and a wrong one starts a new
        // order, both while this loop is still running.
        const std::vector<int> order = game->getSequence();
        for (size_t i = 0; i < order.size(); ++i) {
            // The wrong pad is the next one round, so 3 wraps to 0 and the index stays valid.
            const int pad = static_cast<int>(i) == wrongAt ? (order[i] + 1) % 4 : order[i];
            touchPad(game, pad);
            // A wrong touch ends the round, and further taps would act on the new game.
            if (static_cast<int>(i) == wrongAt) return;
        }
    }
    // Starts the demonstration and waits it out.
    void watch(COSimonController* game) {
        // Between rounds a touch only starts the demonstration, whichever pad it hits.
        touchPad(game, 0);
        EXPECT_TRUE(game->isShowingSequence());
        // The demonstration takes 4/3 seconds plus 2/3 for each pad, with 0.1 to spare: about 3.43
        // seconds for three pads.
        run(4.0f / 3.0f + 2.0f / 3.0f * static_cast<float>(game->getSequence().size()) + 0.1f);
        EXPECT_TRUE(game->isPlayerTurn());
    }
    static void expectNoRepeats(const std::vector<int>& order) {
        for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
    }
};

TEST_F(SimonTest, RoundsGrowByOneAndAWrongTouchStartsOverAtTheStartingLength) {
    int achieved = 0;
    // The callback writes to a local variable, so the listener is removed before the test ends.
    auto* listener = engine::EventListenerCustom::create(
        "simon_won", [&achieved](engine::EventCustom*) { ++achieved; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    COSimonController* game = controller(3, {{"achievement_level", Value(4)},
                                             {"achievement_event", Value("simon_won")}});
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getPads().size(), 4u);
    EXPECT_EQ(game->getSequence().size(), 3u);

    // Done by hand instead of through watch, because a pad has to be touched while the
    // demonstration is running.
    touchPad(game, 0);
    const std::vector<int> shown = game->getSequence();
    touchPad(game, 1);  // during the demonstration: nothing
    EXPECT_EQ(game->getSequence(), shown);
    run(4.0f / 3.0f + 2.0f + 0.1f);
    repeat(game);
    EXPECT_EQ(game->getSequence().size(), 4u);
    EXPECT_EQ(std::vector<int>(game->getSequence().begin(), game->getSequence().begin() + 3),
              shown)
        << "the same order plus one";
    // The round just completed had 3 pads. The order is 4 long by now, but it has not been played
    // back yet.
    EXPECT_EQ(achieved, 0);

    watch(game);
    repeat(game);
    EXPECT_EQ(achieved, 1) << "an order of the achievement's length was completed";
    EXPECT_EQ(game->getSequence().size(), 5u);
    expectNoRepeats(game->getSequence());

    watch(game);
    // The first two touches are right and the third is wrong, so the length falls from 5 to the
    // starting 3.
    repeat(game, 2);
    EXPECT_EQ(game->getSequence().size(), 3u);
    EXPECT_FALSE(game->isPlayerTurn());
    watch(game);
    repeat(game);
    // Completing 3 pads after the reset adds nothing; the event comes a second time only with the
    // next round, of 4.
    EXPECT_EQ(achieved, 1);
    watch(game);
    repeat(game);
    EXPECT_EQ(achieved, 2) << "again after a reset";
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(SimonTest, OrdersNeverRepeatAPadAndStartWithAtLeastOne) {
    // Starting lengths of -2 and 0 are raised to 1.
    for (const int start : {-2, 0, 1, 8}) {
        SCOPED_TRACE(start);
        COSimonController* game = controller(start);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getSequenceLength(), std::max(1, start));
        // A free choice among four pads would repeat the previous one about once in four draws, so
        // 30 draws would very likely show it.
        for (int i = 0; i < 30; ++i) game->extendSequence();
        expectNoRepeats(game->getSequence());
    }
}

// --- The guest character ---------------------------------------------------------------

class DelverTest : public StageTouchTest {
protected:
    void SetUp() override {
        StageTouchTest::SetUp();
        GameSettings::getInstance()->unitsSettings["delver"] = ValueMap{
            {"health", Value(10)},
            {"speed", Value(30)},
            {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("skill_delver_guy")},
                                                        {"id", Value("on_touch_skill")}})})}};
    }
    // The spot 40 points above node 20.
    CODelver* spot() {
        auto* object = dynamic_cast<CODelver*>(
            place(ValueMap{{"key", Value("delver_object")},
                           {"unit", Value("delver")},
                           {"animations", Value(bodyOf({"run"}))}},
                  at));
        EXPECT_NE(object, nullptr);
        object->showAnimationFrame("run", 0);
        return object;
    }
    // The path runs along y = 300, so the spot is at y = 340, off the path; the guest has to find
    // its nearest node.
    const Vec2 at = level_test::nodePoint(0, 20) + Vec2(0, 40);
};

TEST_F(DelverTest, ATouchSendsTheGuestDownThePathAndTheSpotStaysTouchable) {
    CODelver* object = spot();
    GVUnit* guest = object->getDelverUnit();
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->getParent(), layer) << "the entities layer without a \"layer\"";
    // The spot is hidden and must still take the tap that follows.
    EXPECT_FALSE(object->isVisible());
    tap(at);
    EXPECT_EQ(guest->getPathIndex(), 0);
    EXPECT_EQ(guest->getWalkType(), GVUnit::WalkPath);
    const Vec2 from = guest->getPosition();
    run(1.0f);
    EXPECT_NE(guest->getPosition(), from) << "it walks";
    // A second touch starts the walk again from the nearest node.
    tap(at);
    // The count shows that the second tap reached the spot, so the walk seen below follows a real
    // restart.
    EXPECT_EQ(object->getTouchCount(), 2);
    EXPECT_EQ(guest->getWalkType(), GVUnit::WalkPath);
    const Vec2 again = guest->getPosition();
    run(0.5f);
    EXPECT_NE(guest->getPosition(), again) << "still walking";
}

TEST_F(DelverTest, AGuestThatLeftTheGameIsNotStarted) {
    CODelver* object = spot();
    GVUnit* guest = object->getDelverUnit();
    ASSERT_NE(guest, nullptr);
    guest->remove(false);
    // The spot no longer hands out a unit that was removed, so the tap has no one to start. The
    // touch itself is still counted.
    EXPECT_EQ(object->getDelverUnit(), nullptr);
    tap(at);
    EXPECT_EQ(object->getTouchCount(), 1);
}

}  // namespace
}  // namespace objects_test
