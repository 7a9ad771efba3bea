/*
 * Checks when the fx_with_area_damage object deals its damage, how much, and that it does so no
 * more than once. A record builder supplies a 0.5 s animation, an area of 100 and a blast at 0.2
 * s; each test replaces what it needs, places the object near units and compares their health
 * around the moment of the blast.
 */
#include <gtest/gtest.h>


#include "AnimatedAreaTestSupport.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "game/objects/GVCOWithAreaDamage.h"
#include "game/units/GVUnit.h"

namespace {

using namespace objects_test;

// The explosion's "explode" animation is the 0.5 s boom.
class AreaDamageTest : public AnimatedAreaTest {
protected:
    static ValueMap explosion(ValueMap extra) {
        // emplace leaves a key alone that is already there, so a test's own action_time of 1.0
        // beats the 0.2 here.
        extra.emplace("key", Value("fx_with_area_damage"));
        extra.emplace("animations", BoomAnimation::animations("explode"));
        extra.emplace("area", Value(100));
        extra.emplace("action_time", Value(0.2f));
        return extra;
    }
};

TEST_F(AreaDamageTest, DamageByLevelLandsAtItsActionTime) {
    const ValueVector byLevel{Value(5), Value(10), Value(20)};
    struct Case {
        const char* name;
        ValueMap keys;
        int health;
    };
    // The damage comes off a health of 100. Level 5 is past the three entries and takes the last
    // one, 20, which leaves 80; equal minimum and maximum lists keep chance out of it.
    const Case cases[] = {
        {"fixed damage", ValueMap{{"damage", Value(10)}}, 90},
        {"level 5 past the list's end",
         ValueMap{{"damage_min", Value(byLevel)}, {"damage_max", Value(byLevel)},
                  {"level", Value(5)}},
         80},
    };
    for (const Case& c : cases) {
        GVUnit* unit = enemyAt(Vec2(310, 300));
        GVCommonObject* object = place(explosion(c.keys), Vec2(300, 300));
        ASSERT_NE(object, nullptr) << c.name;
        // Checked at 0.15 s and 0.25 s, either side of the blast at 0.2 s, then at 0.65 s, past
        // the animation's 0.5 s.
        run(0.15f);
        EXPECT_EQ(unit->getHealth(), 100) << c.name;
        run(0.1f);
        EXPECT_EQ(unit->getHealth(), c.health) << c.name;
        run(0.4f);
        EXPECT_TRUE(removed(object)) << c.name << ": gone when its animation ends";
        // The next case puts a fresh unit on the same spot.
        layer->removeUnit(unit);
    }
}

TEST_F(AreaDamageTest, AnActionTimePastTheAnimationDealsNothing) {
    GVUnit* unit = enemyAt(Vec2(300, 300));
    GVCommonObject* object =
        place(explosion(ValueMap{{"damage", Value(10)}, {"action_time", Value(1.0f)}}),
              Vec2(300, 300));
    // Runs past both the animation's end at 0.5 s and the action time at 1.0 s. The object has
    // gone by then, and its blast with it.
    run(1.5f);
    EXPECT_TRUE(removed(object));
    EXPECT_EQ(unit->getHealth(), 100);
}

TEST_F(AreaDamageTest, WithoutAnimationsItIsRefused) {
    ValueMap record = explosion(ValueMap{{"damage", Value(10)}});
    record.erase("animations");
    EXPECT_EQ(place(record, Vec2(300, 300)), nullptr);
}

// Attached to a unit, its death sets the blast off at once, and the timer
// does not set it off a second time.
TEST_F(AreaDamageTest, OnAUnitThatDiesItHitsOnce) {
    GVUnit* carrier = enemyAt(Vec2(300, 300), ValueMap{{"health", Value(1000)}});
    GVUnit* neighbour = enemyAt(Vec2(310, 300));
    // Made through the factory because it goes under the carrier, not into the layer. Its position
    // is relative to the carrier, so the blast is centred on (300, 300), 10 points from the
    // neighbour.
    GVCommonObject* object = GVCommonObjectFactory::getInstance()->createObject(
        explosion(ValueMap{{"damage", Value(10)},
                           {"child_target", Value(true)},
                           {"instant_explode_on_death", Value(true)},
                           {"action_time", Value(0.3f)}}),
        Vec2::ZERO, nullptr, nullptr);
    ASSERT_NE(object, nullptr);
    carrier->addChild(object);
    run(0.1f);
    // The death is only announced here; the carrier itself is not killed.
    director->getEventDispatcher()->dispatchCustomEvent("gv_event_unit_death", carrier);
    EXPECT_EQ(neighbour->getHealth(), 90);
    // Reaches 0.4 s, past the timer's 0.3 s. A second hit would leave the neighbour at 80.
    run(0.3f);
    EXPECT_EQ(neighbour->getHealth(), 90);
}

}  // namespace
