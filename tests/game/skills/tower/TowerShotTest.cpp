#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RangedTestSupport.h"
#include "game/skills/GVSkillFactory.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"
#include "game/towers/GVTower.h"
#include "game/towers/GVTowerFactory.h"
#include "game/towers/GVTowerUnit.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using ranged_test::arrow;
using Shot = ranged_test::Open<GVSkillTowerSimpleAnimationRange>;

// The ranged fixture's stage with a tower at (300, 300) whose one shooter
// stands on its roof; its shot is made by each test.
class TowerShot : public ranged_test::RangedTest {
protected:
    void SetUp() override {
        RangedTest::SetUp();
        const ValueMap shooterRecord{{"position", Value(ValueMap{{"x", Value(0)}, {"y", Value(40)}})},
                                     {"shoot_position", Value(ValueMap{{"x", Value(6)}, {"y", Value(50)}})},
                                     {"shoot_position_up", Value(ValueMap{{"x", Value(6)}, {"y", Value(50)}})},
                                     {"shoot_position_flipped", Value(ValueMap{{"x", Value(6)}, {"y", Value(50)}})},
                                     {"shoot_position_up_flipped",
                                      Value(ValueMap{{"x", Value(6)}, {"y", Value(50)}})}};
        const ValueMap definition{{"shooters", Value(ValueVector{Value(shooterRecord)})}};
        tower = GVTowerFactory::getInstance()->createTower("archer", definition, 0, 1,
                                                           Vec2(300, 300), Vec2(300, 200));
        ASSERT_NE(tower, nullptr);
        layer->addTowerUncounted(tower);
        ASSERT_TRUE(tower->hasShooters());
    }

    // A shot of range 200 (100 across, 70 up and down), no cooldown, an
    // arrow at the action time 0.25 s; `extra` overrides.
    Shot* shot(ValueMap extra = {}) {
        ValueMap record{{"key", Value("range")},       {"id", Value("arrows")},
                        {"level", Value(1)},           {"range", Value(200)},
                        {"cooldown", Value(0)},        {"action_time", Value(0.25f)},
                        {"proyectile", Value(arrow())}};
        for (auto& [key, value] : extra) record[key] = value;
        return keep(Shot::make(tower, record));
    }

    GVTower* tower = nullptr;
};

TEST_F(TowerShot, TheRegistryBuildsTheShotForRange) {
    ValueMap record{{"key", Value("range")}, {"range", Value(200)}};
    GVSkill* skill = GVSkillFactory::getInstance()->create(tower, record);
    EXPECT_NE(dynamic_cast<GVSkillTowerSimpleAnimationRange*>(skill), nullptr);
}

// Which single enemy the shot accepts: the range ring around the tower, its
// inner ring and the health band.
TEST_F(TowerShot, TargetChoiceFollowsTheRangeRingAndHealthBand) {
    const struct {
        const char* name;
        ValueMap extra;
        Vec2 at;
        int damageTaken;
        bool accepted;
    } cases[] = {
        {"inside the ellipse", {}, Vec2(380, 300), 0, true},
        {"beyond its width", {}, Vec2(420, 300), 0, false},
        // 80 above is inside a circle of the range but not the flat ellipse.
        {"above its height", {}, Vec2(300, 380), 0, false},
        {"inside the inner ring", {{"range_min", Value(60)}}, Vec2(320, 300), 0, false},
        {"between the rings", {{"range_min", Value(60)}}, Vec2(370, 300), 0, true},
        {"above the health cap", {{"max_hp_target", Value(99)}}, Vec2(380, 300), 0, false},
        {"at the health cap", {{"max_hp_target", Value(99)}}, Vec2(380, 300), 1, true},
        {"below the health floor", {{"min_hp_target", Value(50)}}, Vec2(380, 300), 51, false},
    };
    for (const auto& c : cases) {
        GVUnit* enemy = enemyAt(c.at);
        if (c.damageTaken > 0) enemy->receiveDamage(c.damageTaken, 3, 0, nullptr, nullptr, 0.0f);
        Shot* skill = shot(c.extra);
        skill->ready();
        EXPECT_EQ(skill->canStart(), c.accepted) << c.name;
        if (c.accepted) {
            ASSERT_NE(skill->getTarget(), nullptr) << c.name;
            EXPECT_EQ(skill->getTarget()->getObject(), enemy) << c.name;
        }
        layer->removeUnit(enemy);
    }
}

TEST_F(TowerShot, OneArrowLeavesTheShooterAtTheActionTime) {
    GVUnit* enemy = enemyAt(Vec2(360, 300));
    Shot* skill = shot({{"animation_shooter", Value("shoot")}, {"animation_shooter_updown", Value(true)}});
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->start();
    EXPECT_EQ(tower->getActiveSkill(), skill);
    framesFor(0.2f);
    EXPECT_TRUE(projectiles().empty()) << "nothing leaves before the action time";
    framesFor(0.1f);
    ASSERT_EQ(projectiles().size(), 1u);
    EXPECT_EQ(shotsAt(enemy), 1);
    GVBullet* arrowShot = projectiles().front();
    EXPECT_EQ(arrowShot->getShooter(), tower);
    // The shooter faces the enemy standing below it: its "Down" animation.
    EXPECT_TRUE(tower->getCurrentShooter()->isFacingDown());
    // Without a start animation the cast ends right after the shot.
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
}

TEST_F(TowerShot, SeveralTargetsShareTheProjectileList) {
    GVUnit* first = enemyAt(Vec2(360, 300));
    GVUnit* second = enemyAt(Vec2(250, 300));
    const ValueVector list{Value(arrow()), Value(arrow()), Value(arrow())};
    Shot* skill = shot({{"max_targets", Value(2)}, {"proyectiles", Value(list)}});
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->start();
    framesFor(0.3f);
    // Three projectiles and two targets: the surplus one goes to the last.
    ASSERT_EQ(projectiles().size(), 3u);
    EXPECT_EQ(shotsAt(first) + shotsAt(second), 3);
    EXPECT_GE(shotsAt(first), 1);
    EXPECT_GE(shotsAt(second), 1);
}

// Ticked like the tower ticks it: a cooldown of one second allows one shot
// per second, and no shot while nobody is in range.
TEST_F(TowerShot, TheCooldownSpacesTheShots) {
    Shot* skill = shot({{"cooldown", Value(1.0f)}, {"action_time", Value(0.0f)}});
    auto tick = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
            skill->update(1.0f / 60.0f);
            frame();
        }
    };
    tick(1.2f);
    EXPECT_TRUE(projectiles().empty()) << "no target, no shot";
    GVUnit* enemy = enemyAt(Vec2(360, 300));
    // A failed search retries after a short wait, so the first shot comes
    // within that wait.
    tick(0.2f);
    EXPECT_EQ(shotsAt(enemy), 1);
    tick(0.7f);
    EXPECT_EQ(shotsAt(enemy), 1) << "still cooling down";
    tick(0.4f);
    EXPECT_EQ(shotsAt(enemy), 2);
}

// With nobody in range the shot charges arrows on the tower up to its
// limit; the first enemy gets all of them at once and no new one.
TEST_F(TowerShot, ChargedArrowsWaitOnTheTowerAndLeaveTogether) {
    Shot* skill = shot({{"pre_charge", Value(ValueMap{{"max", Value(2)}})},
                        {"shoot_position", Value(ValueMap{{"x", Value(0)}, {"y", Value(30)}})}});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(cast(skill)) << i;
        framesFor(0.3f);
    }
    ASSERT_EQ(skill->getChargedBullets().size(), 2u);
    EXPECT_EQ(skill->getChargedBullets().front()->getParent(), tower);
    skill->ready();
    EXPECT_FALSE(skill->canStart()) << "the charge is full";

    GVUnit* enemy = enemyAt(Vec2(360, 300));
    ASSERT_TRUE(cast(skill));
    framesFor(0.3f);
    EXPECT_TRUE(skill->getChargedBullets().empty());
    EXPECT_EQ(shotsAt(enemy), 2);
}

}  // namespace
