/*
 * Flies streams of flames at an aim point and checks when each flame leaves, when the stream hits
 * and when the bullet goes. The bullet is itself the last flame of its stream, hidden until its
 * turn comes, and the stream hits once however many flames arrive.
 */
#include "FlightTestSupport.h"
#include "game/bullets/GVBulletFlame.h"

namespace bullets_test {
namespace {

using Flame = FlightTest;

// `steps` counts fixed steps of 1/60 s, while `delay` is in seconds: 20 steps is a third of a
// second.
ValueMap stream(int count, float delay, float steps) {
    return ValueMap{{"type", Value("flame")},
                    {"flames", Value(count)},
                    {"delay_betweeen_flames", Value(delay)},
                    {"travel_duration", Value(steps)},
                    {"damage", Value(5)}};
}

TEST_F(Flame, FlamesLeaveOneAfterTheOtherAndTheFirstArrivalHitsOnce) {
    auto* bullet = static_cast<GVBulletFlame*>(
        create(stream(3, 0.1f, 20), Vec2::ZERO, GVTarget::createWithPosition(Vec2(120, 0), false)));
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->getVelocity().x, 6.0f) << "120 units in 20 steps";
    // The bullet is removed on arrival and still read afterwards, so the test holds its own
    // reference.
    bullet->retain();
    fly(bullet, 1.0f / 60);
    EXPECT_EQ(bullet->getFlamesInFlight(), 1u) << "the first flame leaves at once";
    EXPECT_FALSE(bullet->isVisible());
    fly(bullet, 0.1f);
    EXPECT_EQ(bullet->getFlamesInFlight(), 2u);
    EXPECT_FALSE(bullet->isVisible());
    fly(bullet, 0.1f);
    EXPECT_EQ(bullet->getFlamesInFlight(), 3u) << "the bullet itself joins at 0.2 s";
    EXPECT_TRUE(bullet->isVisible());
    EXPECT_TRUE(areas.empty());
    // The first flame has flown 13 steps (78 units); it lands within the
    // next 7 steps, which hits once.
    fly(bullet, 8.0f / 60);
    EXPECT_TRUE(bullet->isHitDone());
    EXPECT_EQ(areas.size(), 1u);
    EXPECT_EQ(bullet->getFlamesInFlight(), 2u);
    // One second is far more than the bullet's own 20 steps, so every flame has landed by the end.
    fly(bullet, 1.0f);
    EXPECT_FALSE(bullet->isInitialised()) << "removed when it arrives itself";
    EXPECT_EQ(bullet->getPosition(), Vec2(120, 0)) << "landed exactly on the aim point";
    EXPECT_EQ(areas.size(), 1u) << "later flames do not hit again";
    bullet->release();
}

// The child count is taken before the bullet joins the layer, so the one extra child is the
// bullet. It covers 100 / 10 = 10 units a step and stands at 50 after five.
TEST_F(Flame, OneFlameIsTheBulletAloneAndDraws) {
    auto* bullet = static_cast<GVBulletFlame*>(
        create(stream(1, 0.1f, 10), Vec2::ZERO, GVTarget::createWithPosition(Vec2(100, 0), false)));
    const size_t children = layer->getChildrenCount();
    fly(bullet, 5.0f / 60);
    EXPECT_EQ(layer->getChildrenCount(), children + 1) << "no flame object, only the bullet";
    EXPECT_TRUE(bullet->isVisible());
    EXPECT_NEAR(bullet->getPositionX(), 50.0f, 1e-3f);
    EXPECT_TRUE(drawsAtItsPosition(bullet));
}

// Start and aim are the same, so there is no distance to cover and no direction to fly in. With
// delay 0 both flames leave at once, and still only one area hit may follow.
TEST_F(Flame, AStreamAimedAtItsStartHitsAndLeaves) {
    auto* bullet = static_cast<GVBulletFlame*>(create(
        stream(2, 0.0f, 20), Vec2(40, 40), GVTarget::createWithPosition(Vec2(40, 40), false)));
    ASSERT_NE(bullet, nullptr);
    bullet->retain();
    fly(bullet, 3.0f / 60);
    EXPECT_TRUE(bullet->isHitDone());
    EXPECT_EQ(areas.size(), 1u);
    EXPECT_FALSE(bullet->isInitialised()) << "the stream ends once there";
    bullet->release();
}

TEST_F(Flame, AverageDestinationAimsWhereTheTargetWasFirstSeen) {
    GVUnit* unit = enemy(Vec2(100, 0));
    GVTarget* target = GVTarget::createWithObject(unit);
    // Moved after the target was made but before the bullet is, so the first position and the
    // current hit position differ. Without the move both checks could not tell the two aims apart.
    unit->setPosition(Vec2(100, 60));
    ValueMap record = stream(1, 0, 10);
    record["average_destination"] = true;
    GVBullet* bullet = create(record, Vec2::ZERO, target);
    EXPECT_EQ(bullet->getDestination(), target->getFirstPosition());
    EXPECT_NE(bullet->getDestination(), unit->getHitPosition());
}

}  // namespace
}  // namespace bullets_test
