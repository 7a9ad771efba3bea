#include <gtest/gtest.h>

#include "TowerShotTestSupport.h"
#include "game/skills/tower/SkillTowerAirStrike.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using AirStrike = ranged_test::Open<SkillTowerAirStrike>;
using CommandShot = ranged_test::Open<SkillTowerCommandCenterRange>;

class TowerCommandCenter : public tower_test::TowerTest {
protected:
    AirStrike* airStrike() {
        const ValueMap record{{"key", Value("air_strike")},
                              {"level", Value(1)},
                              {"cooldown", Value(0)},
                              {"max_targets", Value(5)},
                              {"flight_duration", Value(2.0f)},
                              {"modifier", Value(probe("marked"))},
                              {"shoot_position", tower_test::point(0, 200)},
                              {"proyectile", Value(ranged_test::arrow())}};
        return makeSkill<SkillTowerAirStrike>(record, {});
    }
};

// A target at x 550 under a two-second flight is marked at once and bombed
// after one second; the cast lasts the flight.
TEST_F(TowerCommandCenter, TheStrikeBombsWhenThePlanesPass) {
    GVUnit* enemy = enemyAt(Vec2(550, 300));
    AirStrike* strike = airStrike();
    strike->start();
    EXPECT_EQ(probesOn(enemy), 1);
    framesFor(0.95f);
    EXPECT_TRUE(projectiles().empty());
    framesFor(0.1f);
    ASSERT_EQ(shotsAt(enemy), 1);
    // Dropped from above its target.
    EXPECT_GT(projectiles().front()->getPositionY(), enemy->getPositionY() + 100);
    EXPECT_EQ(tower->getActiveSkill(), strike);
    framesFor(1.0f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
}

// A target past x 1100 is bombed after the cast has ended: the tower's
// return to its idle animation at the end of the cast does not call the
// bomb off.
TEST_F(TowerCommandCenter, ATargetPastTheFlightsEndIsBombedAfterTheCast) {
    tower->initAnimations(ValueMap{});  // a body of its own, so the end runs its idle animation
    GVUnit* enemy = enemyAt(Vec2(1650, 300));
    AirStrike* strike = airStrike();
    strike->start();
    EXPECT_EQ(probesOn(enemy), 1);
    framesFor(2.1f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
    EXPECT_EQ(shotsAt(enemy), 0);
    // 1650 x 2 s / 1100: three seconds after the start.
    framesFor(0.95f);
    EXPECT_EQ(shotsAt(enemy), 1);
}

// A tower picked up to be moved calls its strike off: the bombs still to
// fall do not.
TEST_F(TowerCommandCenter, ATowerPickedUpDropsNoMoreBombs) {
    GVUnit* enemy = enemyAt(Vec2(550, 300));
    const ValueMap record{{"key", Value("air_strike")},
                          {"level", Value(1)},
                          {"cooldown", Value(0)},
                          {"max_targets", Value(5)},
                          {"flight_duration", Value(2.0f)},
                          {"proyectile", Value(ranged_test::arrow())}};
    GVTower* center = GVTowerFactory::getInstance()->createTower(
        "archer", ValueMap{{"skills", Value(ValueVector{Value(record)})}}, 0, 1, Vec2(300, 300),
        Vec2(300, 200));
    ASSERT_NE(center, nullptr);
    layer->addTowerUncounted(center);
    auto* strike = dynamic_cast<SkillTowerAirStrike*>(center->getSkillByKey("air_strike"));
    ASSERT_NE(strike, nullptr);
    strike->start();
    framesFor(0.5f);
    center->beginRelocation();
    framesFor(1.0f);
    EXPECT_EQ(shotsAt(enemy), 0);
}

// With nobody to bomb the planes still fly and the cast ends with them.
TEST_F(TowerCommandCenter, WithoutTargetsThePlanesStillFly) {
    AirStrike* strike = airStrike();
    strike->start();
    framesFor(1.9f);
    EXPECT_EQ(tower->getActiveSkill(), strike);
    framesFor(0.15f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
    EXPECT_TRUE(projectiles().empty());
    EXPECT_TRUE(probed.empty());
}

// A target straight below the tower counts as left of it: the mirrored
// animation and shoot position are used; one to the right is not.
TEST_F(TowerCommandCenter, TheShotMirrorsForTargetsLeftOrBelow) {
    const struct {
        Vec2 at;
        bool mirrored;
    } cases[] = {{Vec2(300, 300), true}, {Vec2(380, 300), false}};
    const ValueMap record{{"key", Value("command_center_range")},
                          {"level", Value(1)},
                          {"range", Value(200)},
                          {"cooldown", Value(0)},
                          {"action_time", Value(0.1f)},
                          {"animation_start_flipped", Value("attackLeft")},
                          {"shoot_position", tower_test::point(30, 20)},
                          {"shoot_position_flipped", tower_test::point(-30, 20)},
                          {"proyectile", Value(ranged_test::arrow())}};
    for (const auto& c : cases) {
        GVUnit* enemy = enemyAt(c.at);
        CommandShot* shot = makeSkill<SkillTowerCommandCenterRange>(record, {});
        ASSERT_TRUE(cast(shot));
        EXPECT_EQ(shot->isMirrored(), c.mirrored);
        framesFor(0.1f);
        EXPECT_EQ(shotsAt(enemy), 1);
        layer->removeUnit(enemy);
        for (GVBullet* bullet : projectiles()) bullet->removeFromParent();
    }
}

}  // namespace
