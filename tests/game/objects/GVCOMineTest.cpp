/*
 * Lets mines and traps go off inside a running game layer and checks when they do, whom they hurt
 * and whom they tell. A test puts enemies down, places a mine among them, advances time with run()
 * and then reads the units' health and whether the mine is gone. The run lengths are chosen to
 * fall just before or after an expected moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AreaObjectTestSupport.h"
#include "engine/base/ValueLookup.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/objects/GVCOMine.h"
#include "game/units/GVUnit.h"

namespace {

using namespace objects_test;

class MineTest : public AreaObjectTest {
protected:
    // A mine armed at once at (300, 300), 10 damage, with `extra` on top.
    GVCOMine* mine(ValueMap extra, const char* key = "mine") {
        // emplace() leaves an existing key alone, so a value passed in `extra` wins over these
        // defaults.
        extra.emplace("key", Value(key));
        extra.emplace("single_frame", Value("mine.png"));
        extra.emplace("damage", Value(10));
        extra.emplace("damage_area", Value(100));
        return dynamic_cast<GVCOMine*>(place(extra, Vec2(300, 300)));
    }
    static bool hurt(const GVUnit* unit) { return unit->getHealth() < 100; }
};

TEST_F(MineTest, MaxUnitsCapsTheBlastInListOrder) {
    struct Case {
        int maxUnits;
        std::vector<bool> hurt;
    };
    // A cap of 0 still hurts one unit and -1 means no cap. The four stand at x 290, 296, 302 and
    // 308, well inside the blast, so only the cap can spare one.
    for (const Case& c : {Case{0, {true, false, false, false}}, Case{-1, {true, true, true, true}},
                          Case{3, {true, true, true, false}}}) {
        std::vector<GVUnit*> units;
        for (int i = 0; i < 4; ++i) units.push_back(enemyAt(Vec2(290.0f + 6.0f * i, 300)));
        GVCOMine* object = mine(ValueMap{{"max_units", Value(c.maxUnits)}});
        ASSERT_NE(object, nullptr);
        run(0.4f);
        EXPECT_TRUE(removed(object)) << c.maxUnits;
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(hurt(units[i]), c.hurt[i]) << "max_units " << c.maxUnits << ", unit " << i;
            // Left in place, these units would be struck along with the next case's and use up its
            // cap.
            layer->removeUnit(units[i]);
        }
    }
}

// The trigger and damage areas are ellipses 0.7 as high as wide; a wider
// trigger area sets the mine off early without widening the blast.
TEST_F(MineTest, TriggerAndDamageEllipses) {
    // A 100-wide ellipse reaches 50 sideways and 50 * 0.7 = 35 up, so 40 above is out of reach.
    GVUnit* above = enemyAt(Vec2(300, 340));
    GVCOMine* narrow = mine({});
    run(1.0f);
    EXPECT_FALSE(removed(narrow)) << "40 above the centre is outside a 100-wide area";
    // Otherwise the unit placed 10 away below would set this mine off too and could be hurt by it
    // instead of the wide one.
    narrow->removeSelf();

    GVUnit* aside = enemyAt(Vec2(380, 300));
    GVUnit* near = enemyAt(Vec2(310, 300));
    // The trigger now reaches 100 across and 70 up while the blast keeps its 50 and 35, so the
    // unit 80 across sets it off unharmed.
    GVCOMine* wide = mine(ValueMap{{"find_area", Value(200)}, {"max_units", Value(-1)}});
    run(0.4f);
    EXPECT_TRUE(removed(wide)) << "80 across is inside the 200-wide trigger area";
    EXPECT_FALSE(hurt(aside));
    EXPECT_TRUE(hurt(near));
    EXPECT_FALSE(hurt(above));
}

TEST_F(MineTest, StealthSetsItOffOtherUntargetableUnitsDoNot) {
    struct Case {
        const char* name;
        bool stealthed;
        bool triggers;
    };
    for (const Case& c : {Case{"stealthed", true, true}, Case{"untargetable", false, false}}) {
        GVUnit* unit = enemyAt(Vec2(300, 300));
        unit->setCanBeTargeted(false);
        unit->setStealthed(c.stealthed);
        GVCOMine* object = mine({});
        run(0.4f);
        EXPECT_EQ(removed(object), c.triggers) << c.name;
        if (!removed(object)) object->removeSelf();
        layer->removeUnit(unit);
    }
}

TEST_F(MineTest, WithoutTickTimeItLooksEveryThreeTenthsOfASecond) {
    GVUnit* unit = enemyAt(Vec2(300, 300));
    GVCOMine* object = mine({});
    run(0.25f);
    EXPECT_FALSE(removed(object));
    EXPECT_FALSE(hurt(unit));
    run(0.1f);
    EXPECT_TRUE(removed(object));
    EXPECT_TRUE(hurt(unit));
}

TEST_F(MineTest, ADurationSetsItOffAlone) {
    GVCOMine* object = mine(ValueMap{{"duration", Value(1.0f)}});
    run(0.9f);
    EXPECT_FALSE(removed(object));
    run(0.2f);
    EXPECT_TRUE(removed(object));
}

// Whoever laid it hears of its end once.
class Layer : public GVGameObject, public GVMineLayer {
public:
    void onMineExploded() override { ++detonated; }
    int detonated = 0;
};

TEST_F(MineTest, ItTellsTheLayerThatLaidIt) {
    auto* owner = new Layer();
    ASSERT_TRUE(owner->init());
    layer->addChild(owner);
    owner->release();
    GVCOMine* object = mine({});
    object->caller = owner;
    enemyAt(Vec2(300, 300));
    // Spans three looks 0.3 s apart, so a mine that reported at each of them would count more than
    // one.
    run(1.0f);
    EXPECT_EQ(owner->detonated, 1);
}

TEST_F(MineTest, AWalkingMineNeedsASpeed) {
    for (const Value& speed : {Value(), Value(0.0f)}) {
        ValueMap record{{"got_to_target", Value(true)}};
        // An empty Value leaves the key out: one case has no speed, the other a speed of 0.
        if (engine::isPresent(speed)) record["speed"] = speed;
        EXPECT_EQ(mine(record), nullptr);
    }
    ASSERT_NE(mine(ValueMap{{"got_to_target", Value(true)}, {"speed", Value(60.0f)}}), nullptr);
}

TEST_F(MineTest, ATrapHurtsOnlyItsUnitAndSettlesAtItsFeet) {
    GVUnit* first = enemyAt(Vec2(290, 300));
    // Nearer the centre than the first, 5 against 10, yet it is the one left unhurt.
    GVUnit* second = enemyAt(Vec2(305, 300));
    std::vector<void*> announced;
    auto* listener = engine::EventListenerCustom::create(
        "vl_event_trap_destroyed",
        [&announced](engine::EventCustom* event) { announced.push_back(event->getUserData()); });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    GVCOMine* trap = mine(ValueMap{{"modifier", probe()}, {"max_units", Value(-1)}}, "trap");
    ASSERT_NE(dynamic_cast<GVCOTrap*>(trap), nullptr);
    run(0.4f);
    // The callback writes to a local vector, so it must not stay registered beyond this test.
    director->getEventDispatcher()->removeEventListener(listener);

    EXPECT_EQ(first->getHealth(), 90);
    EXPECT_EQ(timesApplied(first), 1);
    EXPECT_FALSE(hurt(second));
    EXPECT_EQ(timesApplied(second), 0);
    EXPECT_EQ(trap->getPosition(), first->getPosition() + Vec2(0, -1));
    EXPECT_TRUE(removed(trap));
    EXPECT_EQ(announced, std::vector<void*>{trap});
}

}  // namespace
