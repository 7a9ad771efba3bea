/*
 * Checks what the bullet factory registers, what it refuses, and what a new bullet carries before
 * it flies. Some tests call the factory directly, others go through the fixture's `create`, which
 * also involves the scene's object list. The last test asks for flight times from records alone,
 * without making a bullet.
 */
#include "BulletTestSupport.h"
#include "SettingsTestSupport.h"

namespace bullets_test {
namespace {

using Registry = BulletTest;

// The vectors are compared in order, so a kind that is moved in the registry fails here just as a
// missing one does.
TEST_F(Registry, KnowsTenKindsAndFiveOfThemBounce) {
    GVBulletFactory* factory = GVBulletFactory::getInstance();
    EXPECT_EQ(factory->getKinds(),
              (std::vector<std::string>{"parabole", "self_guided", "with_force", "launch_and_turn",
                                        "point_to_point", "ray", "flame", "boomerang",
                                        "lena_missile", "from_sky"}));
    EXPECT_EQ(factory->getBouncingKinds(),
              (std::vector<std::string>{"parabole", "self_guided", "with_force", "launch_and_turn",
                                        "ray"}));
}

// "flame" is a registered kind but not a bouncing one, so only the bouncing call has to turn it
// down. "laser" and a record without a type fail in the plain call.
TEST_F(Registry, UnknownOrNonBouncingKindsMakeNothing) {
    GVTarget* target = GVTarget::createWithPosition(Vec2(100, 0), false);
    GVBulletFactory* factory = GVBulletFactory::getInstance();
    const ValueMap flame{{"type", Value("flame")}};
    const ValueMap unknown{{"type", Value("laser")}};
    EXPECT_EQ(factory->createBulletWithBounce(flame, Vec2::ZERO, target, nullptr, 1, 1, {target}),
              nullptr);
    EXPECT_EQ(factory->createBullet(ValueMap{{"type", Value("laser")}}, Vec2::ZERO, target,
                                    nullptr, 1),
              nullptr);
    EXPECT_EQ(factory->createBullet(ValueMap{}, Vec2::ZERO, target, nullptr, 1), nullptr);
    // Counted just before `create`, so the comparison covers that call alone.
    const size_t objects = scene->getGameObjects().size();
    EXPECT_EQ(create(unknown, Vec2::ZERO, target), nullptr);
    EXPECT_EQ(scene->getGameObjects().size(), objects) << "nothing was left in the scene";
}

// The bullet starts with the count and the chain it is given, in the same order, and flies at the
// last unit of the chain. The type must be one of the bouncing kinds, or the call makes nothing.
TEST_F(Registry, BouncingBulletTakesTheChainAndItsCount) {
    GVTarget* first = GVTarget::createWithPosition(Vec2(50, 0), false);
    GVTarget* second = GVTarget::createWithPosition(Vec2(100, 0), false);
    const ValueMap record{{"type", Value("self_guided")},
                          {"step", Value(600)},
                          {"bounce", Value(ValueMap{{"max", Value(3)}, {"chance", Value(1)}})}};
    GVBullet* bullet = GVBulletFactory::getInstance()->createBulletWithBounce(
        record, Vec2::ZERO, second, nullptr, 1, 2, {first, second});
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getBounceCount(), 2);
    EXPECT_EQ(bullet->getHitTargets(), (std::vector<GVTarget*>{first, second}));
}

// A null target is allowed and leaves the bullet idle: five steps do not move it. After the
// launch, one step at 600 a second covers 600 / 60 = 10 units, so x goes from 10 to 20.
TEST_F(Registry, BulletWithoutTargetWaitsUntilLaunched) {
    const ValueMap record{{"type", Value("self_guided")}, {"step", Value(600)}};
    GVBullet* bullet = create(record, Vec2(10, 20), nullptr);
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->isIdle());
    layer->addChild(bullet);
    steps(5);
    EXPECT_EQ(bullet->getPosition(), Vec2(10, 20));

    bullet->launch(GVTarget::createWithPosition(Vec2(110, 20), false), layer);
    EXPECT_FALSE(bullet->isIdle());
    steps(1);
    EXPECT_NEAR(bullet->getPositionX(), 20.0f, 0.01f);
}

// A parabola takes t1 / step = 10 / 10 = 1 second. A from_sky record adds its own time to that of
// its nested projectile, 0.5 + 0.25. A homing record has no fixed time, since it depends on the
// distance, and gives 0.
TEST_F(Registry, FlightTimeOfARecord) {
    EXPECT_FLOAT_EQ(GVBullet::getFlightTime(ValueMap{
                        {"type", Value("parabole")}, {"t1", Value(10)}, {"step", Value(10)}}),
                    1.0f);
    EXPECT_FLOAT_EQ(GVBullet::getFlightTime(ValueMap{
                        {"type", Value("from_sky")},
                        {"move_duration", Value(0.5f)},
                        {"proyectile", Value(ValueMap{{"move_duration", Value(0.25f)}})}}),
                    0.75f);
    EXPECT_FLOAT_EQ(GVBullet::getFlightTime(ValueMap{{"type", Value("self_guided")}}), 0.0f);
}

}  // namespace
}  // namespace bullets_test
