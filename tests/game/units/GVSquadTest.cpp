// Squads: the formation around the rally point, the window border, the
// staggered starts, and the squad's end with its last soldier.
#include <vector>

#include "UnitTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/platform/GLView.h"
#include "game/units/GVSquad.h"

namespace units_test {
namespace {

// A window of the game's design size (the formation keeps rally points
// inside it).
class WindowView : public engine::GLView {
public:
    // Frame and design size are equal, so the window size the squad reads is the one given here,
    // without scaling.
    WindowView(float width, float height) {
        setFrameSize(width, height);
        setDesignResolutionSize(width, height, ResolutionPolicy::NO_BORDER);
    }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class GVSquadTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        auto* view = new WindowView(1068, 600);
        director->setOpenGLView(view);
        // Gives up the reference from new; the view then lives only as long as the director holds
        // it.
        view->release();
    }
    void TearDown() override {
        director->setOpenGLView(nullptr);
        UnitTest::TearDown();
    }
    // A soldier (free walker, no "health": it cannot die) in play at `at`.
    GVUnit* soldier(Vec2 at = Vec2(400, 300)) {
        // Without "health" nothing can kill the soldier, so a squad changes only when a test
        // removes a unit.
        GVUnit* unit = make({{"speed", Value(60)}}, 1, 0, 1, at);
        layer->addUnitToLayer(unit);
        return unit;
    }
    // Squad and soldiers start at the same (400, 300). The tests rely on that point to recognise a
    // soldier that has had no order yet and a rally point that was left alone.
    GVSquad* squadOf(int count, ValueMap config = {}) {
        GVSquad* squad = GVSquad::create(config, Vec2(400, 300));
        for (int i = 0; i < count; ++i) squad->addUnit(soldier());
        return squad;
    }
    // The 0.01 tolerance covers float rounding and the expected values, which are written with two
    // decimals.
    static testing::AssertionResult near(Vec2 actual, Vec2 expected) {
        if (actual.distance(expected) < 0.01f) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                           << expected.x << ", " << expected.y << ")";
    }
};

// The slots lie 120 degrees apart on an ellipse with radii 25 and 17.5, beginning straight below
// the centre. The first is at 100 - 17.5 = 82.5; the other two are 25 * 0.866 = 21.65 to either
// side and 17.5 * 0.5 = 8.75 above.
TEST_F(GVSquadTest, ThreeSoldiersStandOnTheFormationEllipse) {
    GVSquad* squad = squadOf(3);
    // The last argument, true, puts the soldiers in place at once, so their positions can be
    // checked without running a frame.
    squad->distributeUnits(Vec2(200, 100), 120, Vec2::ZERO, false, false, true);
    const std::vector<GVUnit*> units = squad->getUnits();
    ASSERT_EQ(units.size(), 3u);
    const Vec2 expected[] = {{200, 82.5f}, {221.65f, 108.75f}, {178.35f, 108.75f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(units[i]->getPosition(), expected[i]));
        EXPECT_TRUE(near(units[i]->getHomePoint(), expected[i]));
    }
    EXPECT_TRUE(near(squad->getRallyPoint(), Vec2(200, 100)));
    EXPECT_TRUE(near(squad->getPosition(), Vec2(200, 100)));

    // A lone soldier stands on the centre itself, offset or not.
    GVSquad* single = squadOf(1);
    single->distributeUnits(Vec2(300, 150), 120, Vec2(40, 40), false, false, true);
    EXPECT_TRUE(near(single->getUnits().front()->getPosition(), Vec2(300, 150)));

    // An empty squad keeps its rally point.
    GVSquad* empty = squadOf(0);
    empty->distributeUnits(Vec2(10, 10), 120, Vec2::ZERO, false, false, true);
    EXPECT_TRUE(near(empty->getRallyPoint(), Vec2(400, 300)));
}

// A border of 20 limits the rally point to x 20 to 1048 and y 20 to 580, each axis on its own. (5,
// 700) becomes (20, 580), while a point on the border itself, (20, 20), is left as it is.
TEST_F(GVSquadTest, TheBorderKeepsTheRallyPointInsideTheWindow) {
    ASSERT_EQ(director->getWinSize().width, 1068);
    ASSERT_EQ(director->getWinSize().height, 600);
    GVSquad* squad = squadOf(1, {{"border_size", Value(20)}});
    struct Case {
        Vec2 centre, expected;
    } cases[] = {
        {{5, 700}, {20, 580}},
        {{1070, -3}, {1048, 20}},
        {{20, 20}, {20, 20}},
        {{300, 200}, {300, 200}},
    };
    for (const Case& c : cases) {
        squad->distributeUnits(c.centre, 120, Vec2::ZERO, false, false, true);
        EXPECT_TRUE(near(squad->getRallyPoint(), c.expected)) << c.centre.x << ", " << c.centre.y;
    }
}

// With "squad_delayed" the first soldier leaves at once and each later one a random moment after
// the one before. Without it, all of them have their new home point before a single frame has run.
TEST_F(GVSquadTest, DelayedSoldiersSetOffOneTenthToOneFifthOfASecondApart) {
    for (bool delayedSquad : {true, false}) {
        SCOPED_TRACE(delayedSquad);
        GVSquad* squad = squadOf(3, {{"squad_delayed", Value(delayedSquad)}});
        const std::vector<GVUnit*> units = squad->getUnits();
        squad->distributeUnits(Vec2(200, 150), 120, Vec2::ZERO, false, false, false);
        // A soldier counts as started once its home point has left (400, 300), which no slot
        // around (200, 150) can equal.
        const auto started = [&units] {
            std::vector<bool> out;
            for (GVUnit* unit : units) out.push_back(unit->getHomePoint() != Vec2(400, 300));
            return out;
        };
        if (!delayedSquad) {
            EXPECT_EQ(started(), (std::vector<bool>{true, true, true}));
            continue;
        }
        // The time each soldier set off, in frames of 1/60 s.
        std::vector<int> frames(units.size(), -1);
        // The state is read before each frame runs, so 0 means started within the order itself.
        // One second is ample: two gaps of at most 13 frames end by frame 26.
        for (int frame = 0; frame < 60; ++frame) {
            const std::vector<bool> now = started();
            for (size_t i = 0; i < units.size(); ++i) {
                if (now[i] && frames[i] < 0) frames[i] = frame;
            }
            director->mainLoop(1.0f / 60.0f);
        }
        EXPECT_EQ(frames[0], 0);
        // A soldier that never started keeps -1, which makes its gap negative and fails the lower
        // bound.
        for (size_t i = 1; i < units.size(); ++i) {
            SCOPED_TRACE(i);
            // 0.1 to 0.2 s after the one before, give or take the frame the
            // delay starts on.
            const int gap = frames[i] - frames[i - 1];
            // 0.1 s is 6 frames and 0.2 s is 12; the thirteenth allows for the starting frame.
            EXPECT_GE(gap, 6);
            EXPECT_LE(gap, 13);
        }
    }
}

// A second order given while the first one's soldiers are still setting off
// sends every soldier to the second one's place, whichever delays are drawn.
TEST_F(GVSquadTest, TheLatestOrderWinsOverDelayedMovesOfAnEarlierOne) {
    // The delays are drawn at random, so several rounds make it likelier that a late move of the
    // first order would be seen.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        GVSquad* squad = squadOf(3);
        squad->distributeUnits(Vec2(200, 150), 120, Vec2::ZERO, false, false, false);
        // A single frame is shorter than the smallest delay of 0.1 s, so the later soldiers still
        // have their first move pending when the second order comes.
        director->mainLoop(1.0f / 60.0f);
        squad->distributeUnits(Vec2(700, 400), 120, Vec2::ZERO, false, false, false);
        for (int frame = 0; frame < 60; ++frame) director->mainLoop(1.0f / 60.0f);
        const std::vector<GVUnit*> units = squad->getUnits();
        const Vec2 second[] = {{700, 382.5f}, {721.65f, 408.75f}, {678.35f, 408.75f}};
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_TRUE(near(units[i]->getHomePoint(), second[i])) << "soldier " << i;
        }
        // Empties the squad, so that soldiers of one round do not stay in play during the next.
        // `units` is a copy and is not disturbed while the squad's own list shrinks.
        for (GVUnit* unit : units) unit->remove(false);
    }
}

// When the last unit leaves, the squad posts its destroyed event with itself as user data. Setting
// "destroy_if_empty" to true suppresses that event, and the empty squad stays.
TEST_F(GVSquadTest, TheLastSoldierOutDestroysTheSquadUnlessItIsKept) {
    std::vector<void*> destroyed;
    auto* listener = director->getEventDispatcher()->addCustomEventListener(
        "vl_event_squad_destroyed",
        [&destroyed](engine::EventCustom* e) { destroyed.push_back(e->getUserData()); });
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        destroyed.clear();
        GVSquad* squad = squadOf(2, {{"destroy_if_empty", Value(kept)}});
        // Holds the squad through its own destruction, because its unit list is still read
        // afterwards.
        squad->retain();
        const std::vector<GVUnit*> units = squad->getUnits();
        units[0]->remove(false);
        EXPECT_TRUE(destroyed.empty());
        EXPECT_EQ(squad->getUnits().size(), 1u);
        units[1]->remove(false);
        EXPECT_EQ(units[1]->getSquad(), nullptr);
        EXPECT_TRUE(squad->getUnits().empty());
        EXPECT_EQ(destroyed, kept ? std::vector<void*>{} : std::vector<void*>{squad});
        squad->release();
    }
    // The callback writes to a local vector, so it must not stay registered beyond this test.
    director->getEventDispatcher()->removeEventListener(listener);
}

// Only action 1 is accepted as an order, and only when the target yields a point on a path. A
// refused order returns false and leaves the rally point where it was.
TEST_F(GVSquadTest, AMoveOrderPlacesTheSquadOnTheFarthestPointOfThePath) {
    loadPaths({level_test::pathRecord(60)});
    const Vec2 start = level_test::nodePoint(0, 10);
    GVSquad* squad = squadOf(2);
    squad->distributeUnits(start, 120, Vec2::ZERO, false, false, true);

    EXPECT_FALSE(squad->performActionAt(2, {}, start + Vec2(95, 0))) << "only moves are orders";
    EXPECT_TRUE(near(squad->getRallyPoint(), start));
    EXPECT_FALSE(squad->performActionAt(1, {}, start + Vec2(0, 1000))) << "no point on a path";
    EXPECT_TRUE(near(squad->getRallyPoint(), start));

    // 95 away: candidates every 9 points, the farthest at 90.
    EXPECT_TRUE(squad->performActionAt(1, {}, start + Vec2(95, 0)));
    EXPECT_TRUE(near(squad->getRallyPoint(), start + Vec2(90, 0)));
    // The first slot of two soldiers is again straight below the centre, by 17.5.
    EXPECT_TRUE(near(squad->getUnits().front()->getHomePoint(), start + Vec2(90, -17.5f)));
}

}  // namespace
}  // namespace units_test
