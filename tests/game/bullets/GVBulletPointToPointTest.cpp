/*
 * Flies bullets of type "point_to_point" and "from_sky", built from records of values, and checks
 * where they are, when they leave and what they hit. A test hands a record, a start point and a
 * target to the fixture's create, steps time with fly, then reads the bullet and the fixture's
 * areas and blows lists. Those lists grow as a test goes on, so a test that flies several bullets
 * has to account for earlier hits. A bullet that is read after it may have left is retained first
 * and released at the end.
 */
#include <cmath>

#include "FlightTestSupport.h"
#include "engine/base/Director.h"
#include "game/bullets/GVBulletPointToPoint.h"

namespace bullets_test {
namespace {

using Straight = FlightTest;

// The map is taken by value, so the caller's record is left alone. The type is written last and
// replaces a "type" already in extra.
ValueMap straight(ValueMap extra = {}) {
    extra["type"] = "point_to_point";
    return extra;
}

GVTarget* at(Vec2 point) { return GVTarget::createWithPosition(point, false); }

TEST_F(Straight, ArrivesAfterItsDurationAndHitsInThatFrame) {
    struct Case {
        const char* name;
        ValueMap record;
        Vec2 aim;
    };
    // Both records come to half a second: the first says so, the second gets it from 150 units /
    // 300 units per second = 0.5 s.
    const std::vector<Case> cases = {
        {"fixed duration", straight(ValueMap{{"move_duration", Value(0.5f)}, {"damage", Value(5)}}), Vec2(100, 0)},
        {"duration from the distance",
         straight(ValueMap{{"move_duration_depend_distance", Value(true)},
                           {"move_duration_speed", Value(300)},
                           {"damage", Value(5)}}),
         Vec2(0, 150)},
    };
    for (const Case& c : cases) {
        // The cases share this list; without the clear the second would find two hits where
        // exactly one is expected.
        areas.clear();
        auto* bullet = static_cast<GVBulletPointToPoint*>(
            create(c.record, Vec2::ZERO, at(c.aim)));
        ASSERT_NE(bullet, nullptr) << c.name;
        EXPECT_FLOAT_EQ(bullet->getMoveDuration(), 0.5f) << c.name;
        // The bullet leaves during the second flight, and the checks after it still read its state
        // and position. This reference keeps the object alive until the release below.
        bullet->retain();
        fly(bullet, 0.45f);
        EXPECT_TRUE(bullet->isInitialised()) << c.name << ": still flying";
        EXPECT_TRUE(areas.empty()) << c.name;
        // The first flight ends at 0.45 s and this one at 0.55 s, so the arrival at 0.5 s must
        // fall within it.
        fly(bullet, 0.1f);
        EXPECT_FALSE(bullet->isInitialised()) << c.name << ": hit and removed";
        // The comparison is exact: the last step has to put the bullet on the aim point, not just
        // near or past it.
        EXPECT_EQ(bullet->getPosition(), c.aim) << c.name;
        ASSERT_EQ(areas.size(), 1u) << c.name;
        EXPECT_EQ(areas[0].centre, c.aim) << c.name;
        bullet->release();
    }
}

TEST_F(Straight, StopsShortOnlyOfAFarDestination) {
    struct Case {
        float distance;
        float expectedX;
    };
    // The stop distance is 40. An aim 100 away ends the flight at 100 - 40 = 60; an aim 30 away
    // already lies within 40, so the bullet goes the whole way instead of ending at -10.
    for (const Case& c : {Case{30, 30}, Case{100, 60}}) {
        GVBullet* bullet = create(straight(ValueMap{{"move_duration", Value(0.2f)},
                                                    {"distance_to_target_dissapear", Value(40)},
                                                    {"damage", Value(5)}}),
                                  Vec2::ZERO, at(Vec2(c.distance, 0)));
        bullet->retain();
        // The first case's hit stays in the list, so the check below is for one more than this
        // size.
        const size_t hitsBefore = areas.size();
        fly(bullet, 0.3f);
        EXPECT_NEAR(bullet->getPositionX(), c.expectedX, 1e-3f) << c.distance;
        EXPECT_EQ(areas.size(), hitsBefore + 1) << c.distance << ": it still hits";
        bullet->release();
    }
}

TEST_F(Straight, EaseInWinsOverEaseOut) {
    // Halfway through, an ease-in of rate 2 has covered a quarter of the way
    // (0.5^2) and an ease-out of rate 2 about 0.71 of it (0.5^(1/2)).
    const auto halfway = [this](ValueMap easing) {
        // One second over 100 units makes 0.5 s the middle of the flight, and the x returned is
        // the percentage covered.
        easing["move_duration"] = 1.0f;
        GVBullet* bullet = create(straight(easing), Vec2::ZERO, at(Vec2(100, 0)));
        fly(bullet, 0.5f);
        return bullet->getPositionX();
    };
    // A margin of 2 covers being off by one frame of 1/60 s, which moves the eased-in point by
    // about 1.7 units here.
    EXPECT_NEAR(halfway(ValueMap{{"ease_in", Value(2)}, {"ease_out", Value(2)}}), 25.0f, 2.0f);
    EXPECT_NEAR(halfway(ValueMap{{"ease_out", Value(2)}}), 70.7f, 2.0f);
}

TEST_F(Straight, UnitHitOnADeadTargetDealsNothingButStillLeaves) {
    GVUnit* unit = enemy(Vec2(100, 0));
    GVBullet* bullet = create(straight(ValueMap{{"move_duration", Value(0.2f)},
                                                {"towards_unit", Value(true)},
                                                {"damage", Value(12)},
                                                {"decal", Value(probe("decal"))}}),
                              Vec2::ZERO, GVTarget::createWithObject(unit));
    bullet->retain();
    // The health drops to zero after the target was made, so the unit dies while the bullet is on
    // its way.
    unit->setHealth(0);
    fly(bullet, 0.3f);
    EXPECT_TRUE(blows.empty());
    EXPECT_FALSE(bullet->isInitialised());
    bullet->release();

    // The same flight at a living unit is the control: it shows that these values do deal 12, so
    // the empty list above is due to the unit's zero health.
    GVUnit* alive = enemy(Vec2(100, 0));
    fly(create(straight(ValueMap{{"move_duration", Value(0.2f)},
                                 {"towards_unit", Value(true)},
                                 {"damage", Value(12)}}),
               Vec2::ZERO, GVTarget::createWithObject(alive)),
        0.3f);
    // The list is not cleared between the two flights, so a size of one counts both of them.
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_EQ(blows[0].amount, 12);
}

TEST_F(Straight, DrawsMidFlight) {
    GVBullet* bullet =
        create(straight(ValueMap{{"move_duration", Value(1.0f)}}), Vec2::ZERO, at(Vec2(100, 0)));
    layer->addChild(bullet);
    fly(bullet, 0.5f);
    ASSERT_TRUE(bullet->isInitialised());
    EXPECT_TRUE(drawsAtItsPosition(bullet));
}

TEST_F(Straight, StrikeFromTheSkyDropsACopyOfItsDamageOnTheAimPoint) {
    // The climb and the drop both depend on the window, so the expected positions are worked out
    // from its real height.
    const float height = engine::Director::getInstance()->getWinSize().height;
    // The dropped bullet has a damage range of its own, 1 to 2, far from the outer 40, so that
    // copied damage can be told from what was there before.
    const ValueMap dropped{{"type", Value("point_to_point")},
                           {"move_duration", Value(0.5f)},
                           {"damage_min", Value(1)},
                           {"damage_max", Value(2)}};
    GVBullet* bullet = create(ValueMap{{"type", Value("from_sky")},
                                       {"move_duration", Value(0.2f)},
                                       {"copy_damage", Value(true)},
                                       {"damage", Value(40)},
                                       {"proyectile", Value(dropped)}},
                              Vec2(10, 0), at(Vec2(100, 50)));
    bullet->retain();
    fly(bullet, 0.1f);
    EXPECT_NEAR(bullet->getPositionX(), 10.0f, 1e-3f) << "it rises straight up";
    EXPECT_GT(bullet->getPositionY(), 0.0f);
    EXPECT_TRUE(drawsAtItsPosition(bullet));
    fly(bullet, 0.15f);
    EXPECT_FALSE(bullet->isInitialised());
    // The top is counted from the aim's y of 50, not from the start's y of 0.
    EXPECT_NEAR(bullet->getPositionY(), height + 50.0f, 1e-3f);

    GVBullet* drop = nullptr;
    // The search goes by type and skips the bullet that rose; if several objects match, the last
    // one is taken.
    for (GVGameObject* object : scene->getGameObjects()) {
        if (object != bullet && dynamic_cast<GVBulletPointToPoint*>(object)) {
            drop = static_cast<GVBullet*>(object);
        }
    }
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->getPosition(), Vec2(100, 50 + height)) << "one window height above the aim";
    const ValueMap& copied = drop->getOriginalData();
    // The copy writes 40 under "damage" and also removes the range keys, so the old 1 and 2 do not
    // stay beside it.
    EXPECT_EQ(copied.at("damage").asInt(), 40);
    EXPECT_FALSE(copied.count("damage_min") || copied.count("damage_max"));
    areas.clear();
    // 0.6 s outlasts the dropped bullet's own duration of 0.5 s, so its hit falls within this
    // flight.
    fly(drop, 0.6f);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].centre, Vec2(100, 50));
    EXPECT_EQ(areas[0].damageMin, 40);
    bullet->release();
}

}  // namespace
}  // namespace bullets_test
