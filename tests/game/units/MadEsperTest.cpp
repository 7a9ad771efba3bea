// The enemy with extra lives: each death while a life is left teleports it
// to an unused destination at full health; the last death is ordinary.
#include <functional>
#include <set>

#include "UnitTestSupport.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/settings/GameSettings.h"
#include "game/units/GVUnitTeleport.h"
#include "game/units/MadEsper.h"

namespace units_test {
namespace {

using level_test::nodePoint;
using level_test::pathRecord;

// Kills an enemy that carries extra lives in several ways and checks whether each fatal hit
// becomes a teleport or a real death. The fixture loads three paths and counts death events, esper
// builds a unit from a number of lives and a map of destinations, and the tests then read the
// counter, the gold, the lives and the unit's children. A teleport is under way while a
// GVUnitTeleport child hangs on the unit, so run must advance the main loop before the unit is
// active again. The counter lasts for a whole test, so loops over several cases reset it.
class MadEsperTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        // Three paths, 100 points apart.
        loadPaths({pathRecord(60), pathRecord(60, {}, 0, 100), pathRecord(60, {}, 0, 200)});
        // The callback captures this fixture and writes to its counter, so the listener may stay
        // registered only as long as the fixture lives.
        deaths = engine::EventListenerCustom::create(
            "gv_event_unit_death", [this](engine::EventCustom*) { ++deathPosts; });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(deaths, 1);
    }
    void TearDown() override {
        // Comes before the base tear-down, so that no death event posted later can reach a
        // callback whose fixture is gone.
        director->getEventDispatcher()->removeEventListener(deaths);
        UnitTest::TearDown();
    }
    // Takes the record by value and writes five keys over it, so extra can add other keys but
    // cannot change health, gold, lives, teleport_config or the destinations. Gives null if the
    // factory returns nothing or a unit of another type, which is why callers assert on the result
    // first.
    MadEsper* esper(int lives, ValueMap destinations, ValueMap extra = {}) {
        extra["health"] = 50;
        extra["gold"] = 7;
        extra["lives"] = lives;
        // An empty map is enough here: the presence of the key turns the extra lives on. The last
        // test leaves the key out and gets no lives although its record asks for three.
        extra["teleport_config"] = ValueMap{};
        extra["nodes_in_paths"] = std::move(destinations);
        GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
            "mad_esper", std::move(extra), nullptr, 0, 0, 0, 1, nodePoint(0, 3));
        auto* made = dynamic_cast<MadEsper*>(unit);
        if (made != nullptr) {
            // Matches the spawn point above, node 3 of the first path, and is set before the unit
            // joins the layer, so that place and path progress agree from the start.
            made->setPathPosition(gvDataPath{0, 0, 3});
            layer->addUnitToLayer(made);
        }
        return made;
    }
    // Each pass simulates a sixtieth of a second, so the run(12) used throughout covers 0.2
    // seconds, enough for a teleport to end.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) director->mainLoop(1.0f / 60.0f);
    }
    // Looks at direct children only and tells the effect by its type, so it turns false as soon as
    // the effect leaves the unit.
    static bool isTeleporting(GVUnit* unit) {
        for (engine::Node* child : unit->getChildren()) {
            if (dynamic_cast<GVUnitTeleport*>(child) != nullptr) return true;
        }
        return false;
    }
    // Keys are path indexes and values are nodes on that path: the entry "1" with 20 means node 20
    // of the second path.
    static ValueMap threeDestinations() {
        return ValueMap{{"0", Value(10)}, {"1", Value(20)}, {"2", Value(30)}};
    }

    engine::EventListenerCustom* deaths = nullptr;
    int deathPosts = 0;
};

TEST_F(MadEsperTest, TwoLivesTeleportTwiceToDifferentNodesThenItDies) {
    MadEsper* unit = esper(2, threeDestinations());
    ASSERT_NE(unit, nullptr);
    // The points are computed on the first path and shifted by the 100 and 200 that SetUp gives
    // the other two. They are compared as exact floats, so the unit has to stand right on its
    // node.
    const std::set<std::pair<float, float>> nodes = {
        {nodePoint(0, 10).x, nodePoint(0, 10).y},
        {nodePoint(0, 20).x, nodePoint(0, 20).y + 100},
        {nodePoint(0, 30).x, nodePoint(0, 30).y + 200}};
    // A set drops duplicates, so a final size of two proves that the second teleport went to
    // another node than the first.
    std::set<std::pair<float, float>> visited;
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        // The hit is ten times the unit's health of 50, so it is fatal in each round, and the 50
        // read back afterwards can only come from the teleport.
        unit->receiveDamage(500, 3, 0, nullptr, nullptr, 0);
        EXPECT_EQ(deathPosts, 0);
        EXPECT_EQ(gui->getGold(), 0);
        EXPECT_EQ(unit->getHealth(), 50);
        // One life and one destination are spent per teleport: after the first, 1 life and 2
        // destinations remain, after the second, 0 lives and 1 destination.
        EXPECT_EQ(unit->getLives(), 1 - life);
        EXPECT_EQ(unit->getNodesInPaths().size(), 2u - life);
        EXPECT_TRUE(isTeleporting(unit));
        EXPECT_FALSE(unit->isActive());
        run(12);
        EXPECT_FALSE(isTeleporting(unit));
        EXPECT_TRUE(unit->isActive());
        const Vec2 at = unit->getPosition();
        EXPECT_EQ(nodes.count({at.x, at.y}), 1u) << at.x << ", " << at.y;
        visited.insert({at.x, at.y});
        EXPECT_TRUE(layer->getEnemyLists()[0].contains(unit));
    }
    EXPECT_EQ(visited.size(), 2u);
    // One destination is still unused here, so it is the lack of lives that makes this death
    // ordinary, and only now are the event posted and the 7 gold paid.
    unit->receiveDamage(500, 3, 0, nullptr, nullptr, 0);
    EXPECT_EQ(deathPosts, 1);
    EXPECT_EQ(gui->getGold(), 7);
    EXPECT_FALSE(isTeleporting(unit));
}

// A teleport needs both a life and a usable destination. With 3 lives and one destination the
// first hit teleports and the second kills, two lives being left over. Path 9 does not exist and
// node 900 lies beyond the 60 points of path 0, so neither entry gives a teleport.
TEST_F(MadEsperTest, WithoutALifeOrADestinationLeftTheDeathIsOrdinary) {
    struct Case {
        const char* name;
        int lives;
        ValueMap destinations;
        int teleports;
    } cases[] = {
        {"no lives", 0, threeDestinations(), 0},
        {"no destinations", 1, ValueMap{}, 0},
        {"fewer destinations than lives", 3, ValueMap{{"1", Value(20)}}, 1},
        {"destinations the stage lacks", 2, ValueMap{{"9", Value(5)}, {"0", Value(900)}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended in a counted death, so the counter has to start again from zero.
        deathPosts = 0;
        MadEsper* unit = esper(c.lives, c.destinations);
        ASSERT_NE(unit, nullptr);
        for (int i = 0; i < c.teleports; ++i) {
            unit->receiveDamage(500, 3, 0, nullptr, nullptr, 0);
            EXPECT_EQ(deathPosts, 0);
            // Lets the teleport finish, so that the next hit meets an active unit.
            run(12);
        }
        unit->receiveDamage(500, 3, 0, nullptr, nullptr, 0);
        EXPECT_EQ(deathPosts, 1);
        EXPECT_FALSE(isTeleporting(unit));
        unit->remove(false);
    }
}

TEST_F(MadEsperTest, ATeleportResetsTheUnit) {
    MadEsper* unit = esper(1, threeDestinations());
    ASSERT_NE(unit, nullptr);
    // The selection is held twice, by the scene and by the unit itself, and the teleport has to
    // clear both.
    scene->setSelectedObject(unit);
    unit->select();
    // An instant kill marks the unit as dying before the death is asked.
    unit->instakill(true, false, nullptr);
    EXPECT_EQ(deathPosts, 0);
    EXPECT_EQ(scene->getSelectedObject(), nullptr);
    EXPECT_FALSE(unit->isSelected());
    EXPECT_FALSE(unit->isDying());
    run(12);
    // Still a living target that takes hits.
    EXPECT_TRUE(unit->receiveDamage(10, 3, 0, nullptr, nullptr, 0));
    // Full health of 50 less the hit of 10, which shows that the instant kill left no damage
    // behind.
    EXPECT_EQ(unit->getHealth(), 40);
}

// Deaths that remove the body at once (an instant kill without animation,
// a blast that blows the unit apart) still spend a life on a teleport: the
// unit stays in play, with no death event and no gold.
TEST_F(MadEsperTest, DeathsWithoutACorpseTeleportToo) {
    struct Case {
        const char* name;
        std::function<void(MadEsper*)> kill;
    } cases[] = {
        {"an unanimated instant kill", [](MadEsper* unit) { unit->instakill(false, false, nullptr); }},
        {"an explode death", [](MadEsper* unit) { unit->receiveDamageOrExplode(500, 3, 0, nullptr, nullptr, 0); }},
    };
    // The blast's own effect, as the game's settings give it (the fixture
    // puts the settings back).
    GameSettings::getInstance()->unitsSettings["default_config"] =
        ValueMap{{"fx", Value(ValueMap{{"fx_unit_explode", Value(ValueMap{{"type", Value("fx_boom")}})}})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deathPosts = 0;
        MadEsper* unit = esper(1, threeDestinations());
        ASSERT_NE(unit, nullptr);
        c.kill(unit);
        EXPECT_EQ(deathPosts, 0);
        EXPECT_EQ(gui->getGold(), 0);
        // A unit that left play would be flagged as removed and lose its parent, so both are
        // checked before the main loop runs again.
        EXPECT_FALSE(unit->isRemoved());
        EXPECT_EQ(unit->getParent(), layer);
        EXPECT_TRUE(isTeleporting(unit));
        EXPECT_EQ(unit->getLives(), 0);
        run(12);
        EXPECT_TRUE(unit->isActive());
        EXPECT_TRUE(layer->getEnemyLists()[0].contains(unit));
        unit->remove(false);
    }
}

TEST_F(MadEsperTest, ARecordWithoutTeleportConfigHasNoExtraLives) {
    GVUnit* unit = GVUnitFactory::getInstance()->createUnitWithConfig(
        "mad_esper", ValueMap{{"health", Value(5)}, {"lives", Value(3)}}, nullptr, 0, 0, 0, 1,
        nodePoint(0, 3));
    ASSERT_NE(unit, nullptr);
    layer->addUnitToLayer(unit);
    // The cast is unchecked and relies on the factory making a MadEsper for this key. The 3 lives
    // of the record are ignored, so the single hit below is already the last death.
    EXPECT_EQ(static_cast<MadEsper*>(unit)->getLives(), 0);
    unit->receiveDamage(500, 3, 0, nullptr, nullptr, 0);
    EXPECT_EQ(deathPosts, 1);
}

}  // namespace
}  // namespace units_test
