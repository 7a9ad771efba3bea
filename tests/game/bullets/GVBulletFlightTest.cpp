/*
 * Steps parabolic and homing bullets through whole flights and checks the step of the hit, the
 * resting point and the heading. A parabola runs on its own parameter t, which starts at 1 and
 * grows by `step` a second until t1, so the expected counts follow from the record. Homing bullets
 * are steered afresh as their target moves. The arrow test takes its record from the bundle, so it
 * depends on that file's layout.
 */
#include <algorithm>
#include <cmath>

#include "BulletTestSupport.h"
#include "SettingsTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "game/bullets/GVBulletParabole.h"
#include "system/foundation/SourceTree.h"

namespace bullets_test {
namespace {

using Flight = BulletTest;

// Fills in t1 and step only where they are missing. A test that wants a record without t1 has to
// erase it afterwards.
ValueMap arc(ValueMap extra = {}) {
    extra["type"] = "parabole";
    if (!extra.count("t1")) extra["t1"] = 10;
    if (!extra.count("step")) extra["step"] = 10;
    return extra;
}

TEST_F(Flight, StraightParabolaLandsOnItsAimPoint) {
    const Vec2 aim(90, 45);
    GVBullet* bullet = create(arc(), Vec2::ZERO, GVTarget::createWithPosition(aim, false));
    ASSERT_NE(bullet, nullptr);
    // The duration is t1 / step = 10 / 10. The flight itself is a little shorter, because t starts
    // at 1 and not at 0.
    EXPECT_FLOAT_EQ(static_cast<GVBulletParabole*>(bullet)->getFlightDuration(), 1.0f);
    bullet->retain();
    int count = 0;
    // The cap ends the loop if the bullet never finishes, and the count check below then fails
    // instead of the test hanging.
    while (bullet->isInitialised() && count < 200) {
        bullet->update(GVGameplayScene::FIXED_STEP);
        ++count;
        // With g 0 every point lies on the line to the aim point.
        EXPECT_NEAR(bullet->getPositionY(), bullet->getPositionX() * 0.5f, 1e-3f);
    }
    // t runs from 1 by 10 a second: it reaches 10 after 54 steps (0.9 s),
    // and the 55th step hits.
    EXPECT_EQ(count, 55);
    EXPECT_EQ(bullet->getPosition(), aim);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].centre, aim);
    const auto& objects = scene->getGameObjects();
    EXPECT_EQ(std::find(objects.begin(), objects.end(), bullet), objects.end())
        << "a removed bullet leaves the scene's list";
    bullet->release();
}

// The margin ends the flight while the bullet is still short of the aim point, so the hit itself
// must move it there for the position check to hold.
TEST_F(Flight, EndMarginHitsEarlyAndSnapsOntoTheAimPoint) {
    const Vec2 aim(90, 0);
    GVBullet* bullet = create(arc(ValueMap{{"t0_condition", Value(2)}, {"g", Value(-2)}}),
                              Vec2::ZERO, GVTarget::createWithPosition(aim, false));
    // t reaches 8 = t1 - 2 after 42 steps; the 43rd hits.
    EXPECT_EQ(flyUntilRemoved(bullet), 43);
    EXPECT_EQ(bullet->getPosition(), aim);
}

// Unlike the end margin, a hit on launch leaves the bullet where it started and does not move it
// to the aim point.
TEST_F(Flight, HitOnLaunchHitsInTheFirstStepWithoutMoving) {
    GVBullet* bullet = create(arc(ValueMap{{"hit_on_launch", Value(true)}}), Vec2(5, 5),
                              GVTarget::createWithPosition(Vec2(90, 0), false));
    EXPECT_EQ(flyUntilRemoved(bullet), 1);
    EXPECT_EQ(bullet->getPosition(), Vec2(5, 5));
    EXPECT_EQ(areas.size(), 1u);
}

// The end time is the distance divided by the interval, 200 / 20 = 10. t1 is erased so that it
// cannot supply the same value.
TEST_F(Flight, IntervalGivesTheEndTimeFromTheDistance) {
    ValueMap record = arc(ValueMap{{"t_interval", Value(20)}});
    record.erase("t1");
    auto* bullet = static_cast<GVBulletParabole*>(
        create(record, Vec2::ZERO, GVTarget::createWithPosition(Vec2(0, 200), false)));
    ASSERT_NE(bullet, nullptr);
    EXPECT_FLOAT_EQ(bullet->getEndTime(), 10.0f);
}

// Each record would leave the flight without a proper end: no end time can be worked out, t never
// advances, or the end lies beyond t1. A refusal must log, answer null and leave the scene's list
// as it was.
TEST_F(Flight, RecordsWithoutAFiniteFlightAreRefused) {
    struct Case {
        const char* name;
        ValueMap record;
    };
    ValueMap noEnd = arc();
    noEnd.erase("t1");
    const std::vector<Case> cases = {
        {"neither t1 nor t_interval", noEnd},
        {"step 0", arc(ValueMap{{"step", Value(0)}})},
        {"negative t0_condition", arc(ValueMap{{"t0_condition", Value(-1)}})},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        const size_t objects = scene->getGameObjects().size();
        EXPECT_EQ(create(c.record, Vec2::ZERO, GVTarget::createWithPosition(Vec2(90, 0), false)),
                  nullptr)
            << c.name;
        EXPECT_TRUE(log.hasLineWith({"Parabolic bullet refused"})) << c.name;
        EXPECT_EQ(scene->getGameObjects().size(), objects) << c.name;
    }
}

// The archer tower's arrow as the bundle describes it.
ValueMap archerArrow() {
    // `at` throws on a missing key, so a renamed tower or section stops the test with an
    // exception.
    const ValueMap towers = engine::FileUtils::getInstance()->getValueMapFromFile(
        fnd::sourceTreePath() + "/bundle/towers_settings.plist");
    const ValueMap& tower = towers.at("archers").asValueMap().at("archer_tower").asValueMap();
    for (const Value& skill : tower.at("skills").asValueVector()) {
        const ValueMap& record = skill.asValueMap();
        if (record.at("id").asString() == "arrows") return record.at("proyectile").asValueMap();
    }
    // Reached when no skill has the id "arrows"; the caller asserts that the record is not empty.
    return {};
}

// Bullet art points left, so a rotation r (clockwise) shows it heading
// along (-cos r, sin r).
Vec2 heading(const GVBullet* bullet) {
    // For example, r = 0 gives (-1, 0), left as drawn, and r = 90 gives (0, 1), because turning
    // left-pointing art clockwise makes it point up.
    const float r = bullet->getRotation() * static_cast<float>(M_PI) / 180.0f;
    return Vec2(-std::cos(r), std::sin(r));
}

// Compares the heading shown before each step with the move that step makes, over straight flights
// in several directions and one bent by g.
TEST_F(Flight, ArcherArrowTurnsAlongItsFlight) {
    ValueMap arrow = archerArrow();
    ASSERT_FALSE(arrow.empty());
    ValueMap arched = arrow;
    arched["g"] = -40;
    const struct {
        const char* name;
        ValueMap record;
        Vec2 aim;
        bool arcs;
    } cases[] = {
        {"right and up", arrow, Vec2(300, 120), false},
        {"left and down", arrow, Vec2(-250, -90), false},
        {"straight down", arrow, Vec2(0, -200), false},
        {"over an arc", arched, Vec2(300, 0), true},
    };
    for (const auto& c : cases) {
        GVUnit* unit = enemy(c.aim);
        GVBullet* bullet =
            create(c.record, Vec2::ZERO, GVTarget::createWithObject(unit), nullptr, 1);
        ASSERT_NE(bullet, nullptr) << c.name;
        bullet->retain();
        // One step is taken before the first comparison, so the rotation at launch is not checked.
        bullet->update(GVGameplayScene::FIXED_STEP);
        int checked = 0;
        // A heading's y lies between -1 and 1, so the first sample replaces both starting values.
        float smallestY = 1.0f, largestY = -1.0f;
        while (bullet->isInitialised()) {
            const Vec2 facing = heading(bullet);
            smallestY = std::min(smallestY, facing.y);
            largestY = std::max(largestY, facing.y);
            const Vec2 before = bullet->getPosition();
            bullet->update(GVGameplayScene::FIXED_STEP);
            const Vec2 moved = bullet->getPosition() - before;
            // The step that hits may jump to the aim point, and a move of almost no length has no
            // usable direction, so neither is compared.
            if (!bullet->isInitialised() || moved.length() < 1e-3f) break;
            EXPECT_GT(facing.dot(moved.getNormalized()), 0.9998f)  // within about 1 degree
                << c.name << " after " << checked << " steps";
            ++checked;
        }
        // Guards against a flight that ends at once and passes without a comparison.
        EXPECT_GT(checked, 10) << c.name;
        if (c.arcs) {
            EXPECT_GT(largestY, 0.3f) << "the arrow rises first";
            EXPECT_LT(smallestY, -0.3f) << "and points down as it falls";
        }
        bullet->release();
    }
}

// 600 a second is 10 units a step, so nine steps can cover at most 90 of the 100 units: the bullet
// hits before it has flown the full distance.
TEST_F(Flight, HomingBulletReachesAStillTargetInTheNinthStep) {
    GVBullet* bullet = create(ValueMap{{"type", Value("self_guided")}, {"step", Value(600)}},
                              Vec2::ZERO, GVTarget::createWithPosition(Vec2(100, 0), false));
    EXPECT_EQ(flyUntilRemoved(bullet), 9);
    EXPECT_EQ(areas.size(), 1u);
}

TEST_F(Flight, HomingBulletFollowsAMovingUnitAndKeepsItsLastPoint) {
    GVUnit* unit = enemy(Vec2(200, 0));
    GVBullet* bullet = create(ValueMap{{"type", Value("self_guided")}, {"step", Value(300)}},
                              Vec2::ZERO, GVTarget::createWithObject(unit));
    bullet->retain();
    for (int i = 0; i < 10; ++i) bullet->update(GVGameplayScene::FIXED_STEP);
    unit->setPosition(Vec2(200, 100));
    bullet->update(GVGameplayScene::FIXED_STEP);
    EXPECT_GT(bullet->getTravelDirection().y, 0.0f) << "it turned towards the unit";
    const Vec2 lastSeen = unit->getHitPosition();
    // The test goes on using the unit after it has left the game, so it needs its own reference.
    unit->retain();
    unit->removeFromGame();
    scene->forgetObject(unit);
    // Puts the unit far away after it was forgotten. A bullet that still read it would turn back
    // and end far from the last point seen.
    unit->setPosition(Vec2(-500, -500));
    EXPECT_LT(flyUntilRemoved(bullet), 200);
    // At 300 a second a step is 5 units, so the tolerance is just over one step.
    EXPECT_LT(bullet->getPosition().distance(lastSeen), 6.0f);
    unit->release();
    bullet->release();
}

}  // namespace
}  // namespace bullets_test
