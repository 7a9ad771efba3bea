/*
 * Opens teleport portals over standing units and checks which units are sent, where to, and when
 * the portal goes away. The fixture builds a portal record from defaults that a test may override,
 * puts the object on the layer and steps time with run. A unit counts as sent once a
 * GVUnitTeleport hangs among its children, and the destination is read from the "datapath" in that
 * child's data. Expected times follow from the 0.5 s tick and from the moment the portal opens.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AreaObjectTestSupport.h"
#include "PathFixtures.h"
#include "game/objects/GVCOTeleportPortal.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitTeleport.h"

namespace {

using namespace objects_test;

ValueMap pathPlace(int lane, int node) {
    return ValueMap{{"path", Value(0)}, {"subpath", Value(lane)}, {"node", Value(node)}};
}

// A portal at (300, 300) on a straight path of 100 nodes; it sends units to
// node 80 of the middle lane and node 60 of lane 1 in turn.
class TeleportPortalTest : public AreaObjectTest {
protected:
    void SetUp() override {
        AreaObjectTest::SetUp();
        loadPaths({level_test::pathRecord(100)});
    }
    // Fills in defaults around what the test passes. emplace leaves a key that is already present
    // alone, so a test's own "tick_time" of 10 s or empty "datapaths_iterate" wins over the values
    // here.
    static ValueMap portal(ValueMap extra) {
        extra.emplace("key", Value("teleport_portal"));
        extra.emplace("range", Value(200));
        extra.emplace("tick_time", Value(0.5f));
        extra.emplace("duration", Value(30.0f));
        extra.emplace("teleport_config", Value(ValueMap{{"duration", Value(0.1f)}}));
        extra.emplace("datapaths_iterate",
                      Value(ValueVector{Value(pathPlace(0, 80)), Value(pathPlace(1, 60))}));
        return extra;
    }
    // Takes the same factory route as game data, with source as the object that opened the portal.
    // The result is null when the factory makes nothing or makes another type, so callers assert
    // on it before use. The extra reference in kept lets a test still ask about the portal after
    // it has left the layer.
    GVCOTeleportPortal* open(ValueMap extra, GVGameObject* source = nullptr) {
        GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
            portal(std::move(extra)), Vec2(300, 300), nullptr, source);
        if (object == nullptr) return nullptr;
        object->retain();
        kept.push_back(object);
        layer->addChild(object);
        return dynamic_cast<GVCOTeleportPortal*>(object);
    }
    static GVUnitTeleport* teleportOf(GVUnit* unit) {
        for (engine::Node* child : unit->getChildren()) {
            if (auto* teleport = dynamic_cast<GVUnitTeleport*>(child)) return teleport;
        }
        return nullptr;
    }
    // Gives -1 both for a unit that was not sent and for one sent without a place, so a test that
    // expects -1 must first check that teleportOf is not null.
    static int destinationNode(GVUnit* unit) {
        GVUnitTeleport* teleport = teleportOf(unit);
        if (teleport == nullptr) return -1;
        const Value& datapath = teleport->getData()["datapath"];
        return datapath.getType() == Value::Type::MAP ? datapath.asValueMap().at("node").asInt()
                                                      : -1;
    }
};

TEST_F(TeleportPortalTest, SendsUpToMaxUnitsThenEndsTwoSecondsLater) {
    const std::vector<GVUnit*> units{enemyAt(Vec2(290, 300)), enemyAt(Vec2(300, 300)),
                                     enemyAt(Vec2(310, 300))};
    GVCOTeleportPortal* object = open(ValueMap{{"max_units", Value(2)}});
    ASSERT_NE(object, nullptr);
    run(0.1f);
    EXPECT_NE(teleportOf(units[0]), nullptr);
    EXPECT_NE(teleportOf(units[1]), nullptr);
    EXPECT_EQ(teleportOf(units[2]), nullptr);
    // Now at 1.9 s, several 0.5 s ticks later: the portal still stands, but its two sends are used
    // up. At 2.1 s it must be gone, long before its 30 s duration.
    run(1.8f);
    EXPECT_FALSE(removed(object));
    EXPECT_EQ(teleportOf(units[2]), nullptr) << "the third stays for good";
    run(0.2f);
    EXPECT_TRUE(removed(object));
}

TEST_F(TeleportPortalTest, SentUnitsTakeTheListedPlacesInTurn) {
    const std::vector<GVUnit*> units{enemyAt(Vec2(290, 300)), enemyAt(Vec2(300, 300)),
                                     enemyAt(Vec2(310, 300))};
    ASSERT_NE(open(ValueMap{{"max_units", Value(3)}}), nullptr);
    run(0.1f);
    EXPECT_EQ(destinationNode(units[0]), 80);
    EXPECT_EQ(destinationNode(units[1]), 60);
    // The list has two places, so the third unit wraps round to the first: 80, 60, 80.
    EXPECT_EQ(destinationNode(units[2]), 80);
}

TEST_F(TeleportPortalTest, AnEmptyPlaceListSendsWithoutAPlace) {
    GVUnit* unit = enemyAt(Vec2(300, 300));
    ASSERT_NE(open(ValueMap{{"max_units", Value(1)}, {"datapaths_iterate", Value(ValueVector{})}}),
              nullptr);
    run(0.1f);
    ASSERT_NE(teleportOf(unit), nullptr);
    EXPECT_EQ(destinationNode(unit), -1);
}

TEST_F(TeleportPortalTest, ItsSourceAndFlyersStay) {
    GVUnit* own = enemyAt(Vec2(300, 300));
    GVUnit* flyer = enemyAt(Vec2(310, 300), ValueMap{{"flying", Value(true)}});
    ASSERT_NE(open(ValueMap{{"max_units", Value(5)}}, own), nullptr);
    // Long enough for repeated ticks, and max_units is 5, so neither a missed tick nor a full
    // quota can explain why the two units stay.
    run(1.1f);
    EXPECT_EQ(teleportOf(own), nullptr);
    EXPECT_EQ(teleportOf(flyer), nullptr);
}

// Behind a start animation, with its ticks far apart, the first pass is
// the one "delay_to_teleport" arms; the loop that follows keeps it.
TEST_F(TeleportPortalTest, TheDelayedFirstPassOutlastsTheStartAnimation) {
    GVUnit* unit = enemyAt(Vec2(300, 300));
    GVCOTeleportPortal* object = open(ValueMap{{"animation_start", Value("start")},
                                               {"max_units", Value(1)},
                                               {"tick_time", Value(10.0f)},
                                               {"delay_to_teleport", Value(0.3f)}});
    ASSERT_NE(object, nullptr);
    // The ticks are 10 s apart, so a send between 0.2 s and 0.4 s can come only from the 0.3 s
    // delay.
    run(0.2f);
    EXPECT_EQ(teleportOf(unit), nullptr);
    run(0.2f);
    EXPECT_NE(teleportOf(unit), nullptr);
}

// Asking to tick from the start animation too keeps one chain of ticks:
// once the loop runs, area passes come every tick time as without it.
TEST_F(TeleportPortalTest, TickOnStartKeepsOneChainOfTicks) {
    std::vector<int> passes;
    for (bool onStart : {false, true}) {
        GVUnit* unit = enemyAt(Vec2(300, 300));
        GVCOTeleportPortal* object = open(ValueMap{{"animation_start", Value("start")},
                                                   {"tick_on_start", Value(onStart)},
                                                   {"area_modifiers", probe()},
                                                   {"area_modifier_range", Value(100)}});
        ASSERT_NE(object, nullptr);
        // Lets the start animation pass before counting, so that both rounds compare the loop
        // alone. The 2 s after it hold 2.0 / 0.5 = 4 passes; a second chain of ticks would add
        // more.
        run(1.0f);
        const int before = timesApplied(unit);
        run(2.0f);
        passes.push_back(timesApplied(unit) - before);
        // Portal and unit both go before the next round, or the first portal would also reach the
        // second round's unit and raise its count.
        object->removeSelf();
        layer->removeUnit(unit);
    }
    EXPECT_EQ(passes[0], 4) << "a pass every 0.5 s";
    EXPECT_EQ(passes[1], passes[0]);
}

}  // namespace
