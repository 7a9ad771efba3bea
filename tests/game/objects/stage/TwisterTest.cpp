/*
 * Twisters are placed on a lane near enemy units, game time is stepped by frames, and the tests
 * check which units get swallowed, for how long, and in what state they come back. The fixture's
 * helper starts the twister, and a pair of predicates tells a held unit from a free one by its
 * state value, visibility and activity. Units have to be on the lane before the twister is made,
 * because making it already runs one frame. Lengths are given either in nodes or in seconds, and
 * most waits are chosen to land just before or after such a limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "WeatherTestSupport.h"
#include "engine/base/Touch.h"
#include "game/objects/stage/COTwister.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVPetKeeper.h"

namespace {

using namespace weather_test;

// A twister starting at node 60 of lane 0 that starts running at once.
class TwisterTest : public WeatherTest {
protected:
    // Enemies go on nodes just below this one, since a twister with sign 1 walks toward lower node
    // numbers and so meets them at once.
    static constexpr int kStart = 60;

    // Takes the record by value, so the key and the default speed never reach the caller's copy; a
    // speed given by the caller is kept. One frame is run before returning, so timings in the
    // tests begin about 0.017 s into the twister's life.
    COTwister* twister(ValueMap record) {
        record["key"] = "twister";
        if (!record.count("speed")) record["speed"] = 4.0f;
        auto* object = dynamic_cast<COTwister*>(place(record, level_test::nodePoint(0, kStart)));
        run(1.0f / 60.0f);
        return object;
    }
    // Runs frames until the check holds or `seconds` have passed.
    template <typename Check>
    bool runUntil(float seconds, Check check) {
        // The check comes before each frame, so a condition that already holds costs no game time.
        // For 0.2 seconds the loop allows 12 frames, and the check after the loop sees the result
        // of the last one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (check()) return true;
            run(1.0f / 60.0f);
        }
        return check();
    }
    // Half a second of running, after which every captive is let go.
    static ValueMap shortRun() {
        return ValueMap{{"sign", Value(1)},
                        {"range", Value(100)},
                        {"duration", Value(0.5f)},
                        {"release_units_at_end", Value(true)},
                        {"stats_data", Value(ValueMap{{"duration", Value(0.5f)}})}};
    }
    // This and the next predicate are not opposites: a unit with its state set but still visible
    // satisfies neither, so a half-finished capture or release fails both checks.
    static bool held(GVUnit* unit) {
        return unit->hasStateValue("onTwister", 1) && !unit->isVisible() && !unit->isActive();
    }
    static bool free(GVUnit* unit) {
        return unit->hasStateValue("onTwister", 0) && unit->isVisible() && unit->isActive();
    }
};

TEST_F(TwisterTest, WithoutASignItStaysAtItsNodeSwitchingLanes) {
    GVUnit* unit = enemyOnNode(kStart);
    // The unit stands on the twister's own node, so the later count of zero cannot come from a
    // lack of units nearby.
    COTwister* object = twister(ValueMap{{"range", Value(100)}, {"max_nodes", Value(20)},
                                         {"nodes_to_release_units", Value(5)}});
    ASSERT_FALSE(object->isWaiting());
    const int start = object->getNode();
    // The starting node is read back and allowed to be up to 3 away from the requested one; the
    // loop then compares with the value read, not with 60.
    ASSERT_NEAR(start, kStart, 3);
    std::set<int> lanes;
    // One second of frames. The node is checked after every frame, so even a short step away and
    // back would be noticed, while the set gathers each lane visited; lane 1 must not be among
    // them.
    for (int i = 0; i < 60; ++i) {
        run(1.0f / 60.0f);
        lanes.insert(object->getLane());
        ASSERT_EQ(object->getNode(), start);
    }
    EXPECT_EQ(lanes, (std::set<int>{0, 2}));
    EXPECT_EQ(object->getNodesTravelled(), 0);
    EXPECT_FALSE(object->hasEnded());
    EXPECT_EQ(object->getEatenCount(), 0) << "no nodes to travel, so it never eats";
    EXPECT_TRUE(free(unit));
}

TEST_F(TwisterTest, InNodeModeWithoutAMaximumItNeverEats) {
    // The enemy is one node ahead, a place where other tests here see units eaten, so what differs
    // is the record without max_nodes or a duration.
    enemyOnNode(kStart - 1);
    COTwister* object = twister(ValueMap{{"sign", Value(1)}, {"range", Value(100)}});
    run(0.5f);
    EXPECT_LT(object->getNode(), kStart) << "it walks toward lower nodes";
    EXPECT_EQ(object->getEatenCount(), 0);
}

TEST_F(TwisterTest, CaptivesAreHeldThenLeaveOneEveryFifthOfASecond) {
    // Both vectors are held by reference because they grow while frames run; a copy taken here
    // would stay empty.
    std::vector<void*>& eaten = listen("twister_eat");
    std::vector<void*>& released = listen("twister_release");
    std::vector<GVUnit*> units;
    for (int node : {kStart - 1, kStart - 2, kStart - 3}) units.push_back(enemyOnNode(node));
    // Node 10 lies beyond the twister's reach: from node 60, a run of 30 nodes ends near node 30.
    GVUnit* far = enemyOnNode(10);
    // The eating stretch is the difference of the two node counts, 30 - 20 = 10, so it covers
    // about nodes 60 to 50 and takes in the units on 59, 58 and 57.
    COTwister* object = twister(ValueMap{{"sign", Value(1)},
                                         {"range", Value(100)},
                                         {"max_nodes", Value(30)},
                                         {"nodes_to_release_units", Value(20)}});
    ASSERT_TRUE(runUntil(0.2f, [&] { return object->getEatenCount() == 3; }));
    for (GVUnit* unit : units) EXPECT_TRUE(held(unit));
    EXPECT_TRUE(free(far));
    // Compared as sets because the order in which the three are caught is not part of the rule.
    EXPECT_EQ(std::set<void*>(eaten.begin(), eaten.end()),
              std::set<void*>(units.begin(), units.end()));
    // Eating stops after 10 nodes; then one captive leaves every 0.2 s.
    std::vector<int> frames;
    // Gives up after 240 frames, or 4 seconds. A frame is noted once however many units leave in
    // it, so two captives leaving together would leave the list short and fail the size check
    // below.
    for (int frame = 0; frame < 240 && frames.size() < 3; ++frame) {
        const size_t before = released.size();
        run(1.0f / 60.0f);
        if (released.size() > before) frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 3u);
    // At 60 frames a second, 0.2 s is 12 frames; one frame of slack covers a timer that falls
    // between two frames.
    EXPECT_NEAR(frames[1] - frames[0], 12, 1);
    EXPECT_NEAR(frames[2] - frames[1], 12, 1);
    EXPECT_EQ(std::set<void*>(released.begin(), released.end()),
              std::set<void*>(units.begin(), units.end()));
    for (GVUnit* unit : units) EXPECT_TRUE(free(unit));
    // The list of captives empties as they leave, but the eaten count is a running total and stays
    // at 3.
    EXPECT_TRUE(object->getEatenUnits().empty());
    EXPECT_EQ(object->getEatenCount(), 3);
    EXPECT_TRUE(free(far)) << "the twister ends before it reaches node 10";
}

TEST_F(TwisterTest, SomeUnitsAreNeverEaten) {
    struct Case {
        const char* name;
        ValueMap record;
        bool canTwister;
    };
    // The first three cases alter the unit and keep the twister's fill at true; the last keeps a
    // plain unit and turns the fill to false, so each case has one reason for refusal.
    const std::vector<Case> cases = {
        {"boss", {{"is_boss", Value(true)}}, true},
        {"warlord", {{"is_warlord", Value(true)}}, true},
        {"untargetable", {{"can_be_targeted", Value(false)}}, true},
        {"a named state that does not match", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* unit = enemyOnNode(kStart - 1, c.record);
        COTwister* object = twister(ValueMap{
            {"sign", Value(1)},
            {"range", Value(100)},
            {"duration", Value(5.0f)},
            {"duration_to_release_units", Value(4.0f)},
            {"custom_fills", Value(ValueMap{{"canTwister", Value(c.canTwister)}})}});
        // The run is 5 s long, so this check falls while the twister is still going and the unit
        // is free because it was refused, not because it was let go.
        run(0.1f);
        EXPECT_EQ(object->getEatenCount(), 0);
        EXPECT_TRUE(free(unit));
        // Twister and unit are both taken off the stage, so the next case meets neither an old
        // twister nor an old unit on the same node.
        object->removeFromParentAndCleanup(true);
        layer->removeUnit(unit);
    }
}

TEST_F(TwisterTest, UnitsInStealthAreEatenEvenWhenUntargetable) {
    // This is the same unit record that is refused as untargetable in the test above; the stealth
    // set on the next line is what makes it edible.
    GVUnit* unit = enemyOnNode(kStart - 1, ValueMap{{"can_be_targeted", Value(false)}});
    unit->setStealthed(true);
    COTwister* object = twister(ValueMap{{"sign", Value(1)}, {"range", Value(100)},
                                         {"duration", Value(5.0f)},
                                         {"duration_to_release_units", Value(4.0f)}});
    run(0.1f);
    EXPECT_EQ(object->getEatenCount(), 1);
    EXPECT_TRUE(held(unit));
}

TEST_F(TwisterTest, NoMoreThanMaxTargetsAreEatenOverARun) {
    std::vector<GVUnit*> units;
    for (int node : {kStart - 1, kStart - 2, kStart - 3}) units.push_back(enemyOnNode(node));
    // Three units are within reach for a limit of two, so the limit and not the supply decides the
    // count.
    COTwister* object = twister(ValueMap{
        {"sign", Value(1)},
        {"range", Value(100)},
        {"duration", Value(1.0f)},
        {"stats_data", Value(ValueMap{{"duration", Value(10.0f)}, {"max_targets", Value(2)}})}});
    run(0.5f);
    EXPECT_EQ(object->getEatenCount(), 2);
    // Counting the held units as well shows that the third was left alone, without fixing which
    // two are taken.
    EXPECT_EQ(std::count_if(units.begin(), units.end(), held), 2);
}

TEST_F(TwisterTest, HeldUnitsTakeTheirDamageOrDieAtTheTick) {
    // The healths sit on both sides of the damage of 10: 10 - 10 leaves 0 and kills, 11 - 10
    // leaves 1 and the unit lives.
    GVUnit* weak = enemyOnNode(kStart - 1, ValueMap{{"health", Value(10)}});
    GVUnit* tough = enemyOnNode(kStart - 2, ValueMap{{"health", Value(11)}});
    COTwister* object = twister(ValueMap{{"sign", Value(1)},
                                         {"range", Value(100)},
                                         {"duration", Value(10.0f)},
                                         {"duration_to_release_units", Value(9.0f)},
                                         {"damage_eaten", Value(10)},
                                         {"damage_type", Value(3)},
                                         {"tick_time", Value(0.3f)}});
    // The wait is at most 0.1 s, shorter than the tick of 0.3 s, so health can be read before any
    // damage is due.
    ASSERT_TRUE(runUntil(0.1f, [&] { return object->getEatenCount() == 2; }));
    EXPECT_EQ(tough->getHealth(), 11);
    // Long enough for one tick but not for two: even with the first frame and the longest wait,
    // about 0.42 s have passed, and a second tick would need 0.6 s.
    run(0.3f);
    EXPECT_TRUE(weak->isDead());
    EXPECT_EQ(tough->getHealth(), 1);
    // A captive that dies leaves the list at once, so the list holds the survivor alone.
    EXPECT_EQ(object->getEatenUnits(), std::vector<GVUnit*>{tough});
}

// The run ends by its length; every captive comes out and the twister
// removes itself after its end.
TEST_F(TwisterTest, AtTheEndOfItsRunItLetsEveryCaptiveGoAndLeaves) {
    GVUnit* unit = enemyOnNode(kStart - 1);
    COTwister* object = twister(shortRun());
    run(0.2f);
    ASSERT_TRUE(held(unit));
    // Brings the twister to about 0.62 s of age, past its length of 0.5 s; at the earlier check it
    // was about 0.22 s old and still held the unit.
    run(0.4f);
    EXPECT_TRUE(object->hasEnded());
    EXPECT_TRUE(free(unit));
    EXPECT_TRUE(removed(object));
}

// A captive's pets, left out of the twister, gather around the point it is
// put down at, each at an offset of 15 to 30 points on each axis.
TEST_F(TwisterTest, ALetGoCaptivesPetsGatherAroundIt) {
    // The pet's settings must be registered before its owner is made, because create_on_init makes
    // the pets together with the owner.
    GameSettings::getInstance()->unitsSettings["pup"] =
        ValueMap{{"health", Value(50)},
                 {"walk_type", Value(0)},
                 {"block_type", Value(2)},
                 {"skills", Value(ValueVector{Value(ValueMap{{"key", Value("follow")}})})}};
    ValueVector pets;
    for (float x : {300.0f, 320.0f}) {
        pets.emplace_back(ValueMap{{"key", Value("pup")},
                                   {"position", Value(ValueMap{{"x", Value(x)}, {"y", Value(200)}})}});
    }
    ValueMap pet{{"key", Value("pet")}, {"create_on_init", Value(true)}, {"pets", Value(pets)}};
    GVUnit* unit = enemyOnNode(kStart - 1, ValueMap{{"skills", Value(ValueVector{Value(pet)})}});
    ASSERT_EQ(unit->getPetSkills().size(), 1u);
    const std::vector<GVUnit*> made = unit->getPetSkills()[0]->getPetList();
    ASSERT_EQ(made.size(), 2u);
    // Only the owner holds the state the twister eats.
    unit->setStateValue("bait", 1);
    ValueMap record = shortRun();
    // The twister now takes units whose bait state is set, so the owner is caught while its pets,
    // standing on the same stage, are passed over.
    record["custom_fills"] = ValueMap{{"bait", Value(true)}};
    COTwister* object = twister(record);
    run(0.2f);
    ASSERT_TRUE(held(unit));
    for (GVUnit* each : made) ASSERT_FALSE(held(each));
    ASSERT_TRUE(runUntil(1.0f, [&] { return object->hasEnded() && free(unit); }));
    for (GVUnit* each : made) {
        // Home points are compared, not positions, so the result does not depend on how far the
        // pets have walked by now.
        const Vec2 offset = each->getHomePoint() - unit->getHomePoint();
        // The distance must hold on each axis by itself and to either side: an offset of (-20, 17)
        // passes, while (0, 25) fails on x.
        for (float axis : {offset.x, offset.y}) {
            EXPECT_GE(std::fabs(axis), 15.0f);
            EXPECT_LE(std::fabs(axis), 30.0f);
        }
    }
}

// A unit the player is dragging when it is caught loses the drag and its
// line, cannot be dragged while held, and gets its own movability back when
// it is let go.
TEST_F(TwisterTest, ACaptiveLeavesThePlayersHandsUntilItIsLetGo) {
    const Vec2 at = level_test::nodePoint(0, kStart - 1);
    // The touch offsets reach 20 points to every side of the unit, so the touch that begins on its
    // node point lands on it.
    GVUnit* unit = enemyOnNode(
        kStart - 1,
        ValueMap{{"can_be_moved", Value(true)},
                 {"rally_on_select", Value(true)},
                 {"touch_offset", Value(ValueMap{
                                      {"width", Value(ValueMap{{"left", Value(20)}, {"right", Value(20)}})},
                                      {"height", Value(ValueMap{{"up", Value(20)}, {"down", Value(20)}})}})}});
    engine::Touch drag;
    drag.setTouchInfo(0, at.x, at.y);
    // The second call with the same id moves the touch 30 points along y, which gives the drag a
    // distance from its starting point.
    drag.setTouchInfo(0, at.x, at.y + 30.0f);
    unit->onTouchMoved(&drag, nullptr);
    // Confirms that this drag does start a rally on a free unit; without that, the checks on the
    // held unit would prove nothing.
    ASSERT_TRUE(unit->isRallyMode());
    ASSERT_TRUE(unit->isRallyLineShown());

    COTwister* object = twister(shortRun());
    run(0.1f);
    ASSERT_TRUE(held(unit));
    EXPECT_FALSE(unit->isRallyMode());
    EXPECT_FALSE(unit->isRallyLineShown());
    EXPECT_FALSE(unit->getCanBeMoved());
    // The very drag that worked before is sent again, so the refusal can come from nothing but the
    // unit being held.
    unit->onTouchMoved(&drag, nullptr);
    EXPECT_FALSE(unit->isRallyMode()) << "no drag starts on a held unit";

    ASSERT_TRUE(runUntil(1.0f, [&] { return object->hasEnded() && free(unit); }));
    // The value restored is the unit's own, true from its record; the twister had turned it off
    // for the time of the capture.
    EXPECT_TRUE(unit->getCanBeMoved());
}

TEST_F(TwisterTest, ATwisterTakenAwayEarlyReleasesItsCaptives) {
    GVUnit* unit = enemyOnNode(kStart - 1);
    // With a length of 10 s, no timed release can fall within this test, so the removal is what
    // frees the unit.
    COTwister* object = twister(ValueMap{{"sign", Value(1)}, {"range", Value(100)},
                                         {"duration", Value(10.0f)},
                                         {"duration_to_release_units", Value(9.0f)}});
    run(0.1f);
    ASSERT_TRUE(held(unit));
    object->removeFromParentAndCleanup(true);
    // No frame runs between the removal and this check, so the release has to happen inside the
    // removal itself.
    EXPECT_TRUE(free(unit));
    EXPECT_TRUE(object->getEatenUnits().empty());
}

TEST_F(TwisterTest, TheTintAndCloudsComeOnlyWithATopLayerOpacity) {
    // One recorder serves both passes of the loop, so its final count shows whether the twister
    // with zero opacity dropped any clouds too.
    objects_test::DropRecorder clouds("twister_test_clouds", clock);
    ValueMap cloud = clouds.record();
    cloud["layer"] = "top";
    for (const float opacity : {0.0f, 120.0f}) {
        COTwister* object = twister(ValueMap{{"top_layer_opacity", Value(opacity)},
                                             {"screen_effects_time", Value(2.0f)},
                                             {"clouds", Value(cloud)}});
        EXPECT_EQ(object->getTopLayer() != nullptr, opacity > 0.0f);
        object->removeFromParentAndCleanup(true);
    }
    // Exactly one drop belongs to the pass with opacity 120; clouds from the first pass would make
    // it two.
    ASSERT_EQ(clouds.drops.size(), 1u);
}

}  // namespace
