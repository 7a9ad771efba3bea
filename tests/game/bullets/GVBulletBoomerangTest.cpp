/*
 * Throws boomerang bullets from the origin through the shared flight fixture and checks their
 * speed, far point, hits and refusal. The fixture hands the bullet its shooter's range through a
 * service callback, so a test sets `range` first and then throws. Tests that read the bullet after
 * its flight retain it, because it is taken out of play when it is back at its start.
 */
#include "FlightTestSupport.h"
#include "SettingsTestSupport.h"
#include "game/bullets/GVBulletBoomerang.h"

namespace bullets_test {
namespace {

// A shooter at the origin whose range the stage reports as `range`.
class Boomerang : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        shooter = make(ValueMap{{"health", Value(100)}}, 1, 0, 1, Vec2::ZERO);
        layer->addChild(shooter);
        // The callback reads `range` when it is called, not when it is installed, so a test can
        // change the range between two throws.
        GVBulletServices::get().shooterRange = [this](GVGameObject* from, int& r, Vec2& centre) {
            r = range;
            centre = from->getPosition();
            return true;
        };
    }

    GVBulletBoomerang* thrown(ValueMap extra, Vec2 aim, GVGameObject* from) {
        extra["type"] = "boomerang";
        // The default fills in only a missing key, so an explicit speed of 0 reaches the bullet
        // unchanged.
        if (!extra.count("speed")) extra["speed"] = 200;
        return static_cast<GVBulletBoomerang*>(
            create(extra, Vec2::ZERO, GVTarget::createWithPosition(aim, false), from));
    }

    GVUnit* shooter = nullptr;
    int range = 250;
};

// The edge lies at half the reported range: 390 gives 195. An aim short of the edge turns at the
// edge less offset_destination (195 - 7 = 188), and an aim beyond it at the aim plus the offset
// (150 + 20 = 170). offset_speed 30 adds nothing at 125 and the full 30 at 195.
TEST_F(Boomerang, SpeedAndFarPointFollowTheRangeEdge) {
    struct Case {
        const char* name;
        int range;
        float aimX;
        ValueMap keys;
        float speed;
        float destinationX;
    };
    const std::vector<Case> cases = {
        {"aim on the edge at 125", 250, 125, ValueMap{{"offset_speed", Value(30)}}, 200, 125},
        {"aim on the edge at 195", 390, 195, ValueMap{{"offset_speed", Value(30)}}, 230, 195},
        {"edge at 195, aim short of it", 390, 100,
         ValueMap{{"offset_destination", Value(7)}}, 200, 195 - 7},
        {"aim beyond the edge", 200, 150, ValueMap{{"offset_destination", Value(20)}}, 200, 170},
    };
    for (const Case& c : cases) {
        range = c.range;
        GVBulletBoomerang* bullet = thrown(c.keys, Vec2(c.aimX, 0), shooter);
        ASSERT_NE(bullet, nullptr) << c.name;
        EXPECT_NEAR(bullet->getSpeed(), c.speed, 1e-3f) << c.name;
        EXPECT_NEAR(bullet->getDestination().x, c.destinationX, 1e-3f) << c.name;
        EXPECT_NEAR(bullet->getDestination().y, 0.0f, 1e-3f) << c.name;
    }
}

// With range 40 the unit at (100, -10) stays within reach for many steps on each leg, so a
// repeated hit would show as extra amounts. The return blow is 20 * 0.5 = 10 with the multiplier
// and the plain 20 without it.
TEST_F(Boomerang, EachUnitIsHitOncePerLegAndTheReturnLegUsesItsMultiplier) {
    struct Case {
        const char* name;
        ValueMap keys;
        int returnDamage;
    };
    const std::vector<Case> cases = {
        {"return multiplier 0.5", ValueMap{{"damage_return_mult", Value(0.5f)}}, 10},
        {"no return multiplier", ValueMap{}, 20},
    };
    for (const Case& c : cases) {
        blows.clear();
        GVUnit* unit = enemy(Vec2(100, -10));
        const auto blowsTo = [&] {
            std::vector<int> amounts;
            for (const Blow& blow : blows) {
                if (blow.unit == unit) amounts.push_back(blow.amount);
            }
            return amounts;
        };
        ValueMap keys = c.keys;
        keys["damage"] = 20;
        keys["range"] = 40;
        GVBulletBoomerang* bullet = thrown(keys, Vec2(125, 0), shooter);
        bullet->retain();
        // The duration covers both legs, so this stops three steps before the turn, while the
        // outward leg is still running.
        fly(bullet, bullet->getFlightDuration() / 2 - 0.05f);
        EXPECT_EQ(blowsTo(), std::vector<int>{20}) << c.name << ": swept every step, hit once out";
        fly(bullet, 1.0f);
        EXPECT_FALSE(bullet->isInitialised()) << c.name;
        EXPECT_EQ(bullet->getPosition(), Vec2::ZERO) << c.name << ": back where it left";
        EXPECT_EQ(blowsTo(), (std::vector<int>{20, c.returnDamage})) << c.name << ": once back";
        bullet->release();
        // Takes the unit out of play so that the next case's boomerang meets only its own unit.
        unit->setActive(false);
    }
}

// The unit stands 10 from the start and the range is 40, so a single step is enough to put it on
// the list.
TEST_F(Boomerang, AUnitLeavingPlayIsDroppedFromTheUnitsHit) {
    GVUnit* unit = enemy(Vec2(0, -10));
    GVBulletBoomerang* bullet = thrown(ValueMap{{"damage", Value(5)}, {"range", Value(40)}},
                                       Vec2(125, 0), shooter);
    fly(bullet, 1.0f / 60);
    ASSERT_EQ(bullet->getUnitsHit().size(), 1u);
    bullet->forgetObject(unit);
    EXPECT_TRUE(bullet->getUnitsHit().empty());
}

// With no shooter there is no range edge, and offset_destination 20 is left out: the far point is
// exactly the aim.
TEST_F(Boomerang, WithoutAShooterItFliesToItsAimPointAndBack) {
    GVBulletBoomerang* bullet = thrown(ValueMap{{"offset_destination", Value(20)}},
                                       Vec2(100, 40), nullptr);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getDestination(), Vec2(100, 40));
    EXPECT_FLOAT_EQ(bullet->getSpeed(), 200.0f);
    bullet->retain();
    fly(bullet, bullet->getFlightDuration() / 2);
    // At speed 200 one step covers about 3.3 units, so the tolerance is less than a step.
    EXPECT_LT(bullet->getPosition().distance(Vec2(100, 40)), 3.0f) << "near the turn";
    ASSERT_TRUE(bullet->isInitialised());
    EXPECT_TRUE(drawsAtItsPosition(bullet));
    fly(bullet, bullet->getFlightDuration());
    EXPECT_FALSE(bullet->isInitialised());
    EXPECT_EQ(bullet->getPosition(), Vec2::ZERO);
    bullet->release();
}

TEST_F(Boomerang, ZeroSpeedIsRefused) {
    // Stands before the throw so that the refusal is logged while the capture exists.
    test::LogCapture log;
    EXPECT_EQ(thrown(ValueMap{{"speed", Value(0)}}, Vec2(100, 0), shooter), nullptr);
    EXPECT_TRUE(log.hasLineWith({"Boomerang refused"}));
}

}  // namespace
}  // namespace bullets_test
