#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowerShotTestSupport.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVStageServices.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"
#include "game/towers/GVTowerFactory.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using ranged_test::arrow;
using Shot = ranged_test::Open<GVSkillTowerSimpleAnimationRange>;

// The tower fixture with the tower's shot made by each test.
class TowerShot : public tower_test::TowerTest {
protected:
    // A shot of range 200 (100 across, 70 up and down), no cooldown, an
    // arrow at the action time 0.25 s; `extra` overrides.
    Shot* shot(ValueMap extra = {}) {
        ValueMap record{{"key", Value("range")},       {"id", Value("arrows")},
                        {"level", Value(1)},           {"range", Value(200)},
                        {"cooldown", Value(0)},        {"action_time", Value(0.25f)},
                        {"proyectile", Value(arrow())}};
        return makeSkill<GVSkillTowerSimpleAnimationRange>(record, extra);
    }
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

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Casts whose record names nothing that ends them still end: with their
// animation, or when a projectile that should report back never does.
TEST_F(TowerShot, CastsThatNothingEndsStillEnd) {
    const struct {
        const char* name;
        ValueMap extra;
        float endsWithin;
    } cases[] = {
        {"action on finish, no start animation", {{"exec_action_on_finish", Value(true)}}, 0.3f},
        {"shooter as end without a shooter animation",
         {{"shooter_as_end", Value(true)}, {"animation_start", Value("attack")}},
         0.3f},
        {"a projectile that never reports back",
         {{"shooter_as_end", Value(true)},
          {"animation_start", Value("attack")},
          {"animation_shooter", Value("shoot")},
          {"animation_shooter_inout", Value(true)}},
         3.1f},
    };
    enemyAt(Vec2(360, 300));
    for (const auto& c : cases) {
        Shot* skill = shot(c.extra);
        ASSERT_TRUE(cast(skill)) << c.name;
        framesFor(c.endsWithin - 0.3f);
        EXPECT_EQ(tower->getActiveSkill(), skill) << c.name << ": not yet";
        framesFor(0.35f);
        EXPECT_EQ(tower->getActiveSkill(), nullptr) << c.name;
    }
}

// A projectile that reports to this skill holds the cast however long it
// flies; its report ends it.
TEST_F(TowerShot, ACastWaitsForItsProjectilesReport) {
    enemyAt(Vec2(360, 300));
    ValueMap reporting = arrow();
    reporting["warn_skill"] = "arrows";
    Shot* skill = shot({{"shooter_as_end", Value(true)},
                        {"animation_start", Value("attack")},
                        {"animation_shooter", Value("shoot")},
                        {"animation_shooter_inout", Value(true)},
                        {"proyectile", Value(reporting)}});
    ASSERT_TRUE(cast(skill));
    framesFor(5.0f);
    EXPECT_EQ(tower->getActiveSkill(), skill);
    skill->receiveProyectil(nullptr);
    framesFor(0.3f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
}

// The report comes from the projectile itself when it lands, in either
// form of the record: a tower casting on its own, with a slow arrow (4 s in
// the air), is held past the 3 s a cast with no reporting projectile gets.
TEST_F(TowerShot, ALandingProjectileReportsInEitherRecordForm) {
    ValueMap slow = arrow({{"t1", Value(40)}});
    slow["warn_skill"] = "arrows";
    const struct {
        const char* name;
        ValueMap extra;
    } cases[] = {
        {"one record", {{"proyectile", Value(slow)}}},
        {"the list of a shot at several targets",
         {{"max_targets", Value(2)}, {"proyectiles", Value(ValueVector{Value(slow)})}}},
    };
    // The stage's own services carry the landing's report to the skill.
    GVStageServices::install(scene);
    const auto play = [this](float seconds) {
        const float step = GVGameplayScene::FIXED_STEP;
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) {
            director->mainLoop(step);
            scene->fixedUpdate(step * 1.001f);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* enemy = enemyAt(Vec2(360, 300));
        ValueMap record{{"key", Value("range")},
                        {"id", Value("arrows")},
                        {"level", Value(1)},
                        {"range", Value(200)},
                        {"cooldown", Value(100)},
                        {"first_cooldown_clear", Value(true)},
                        {"action_time", Value(0.25f)},
                        {"proyectile", Value(arrow())},
                        {"shooter_as_end", Value(true)},
                        {"animation_start", Value("attack")},
                        {"animation_shooter", Value("shoot")},
                        {"animation_shooter_inout", Value(true)}};
        for (const auto& [key, value] : c.extra) record[key] = value;
        const ValueMap shooterRecord{{"position", tower_test::point(0, 40)},
                                     {"shoot_position", tower_test::point(6, 50)}};
        GVTower* archer = GVTowerFactory::getInstance()->createTower(
            "archer",
            ValueMap{{"shooters", Value(ValueVector{Value(shooterRecord)})},
                     {"skills", Value(ValueVector{Value(record)})}},
            0, 1, Vec2(300, 300), Vec2(300, 200));
        ASSERT_NE(archer, nullptr);
        layer->addTowerUncounted(archer);
        GVSkill* skill = archer->getSkill("arrows");
        ASSERT_NE(skill, nullptr);
        play(0.5f);
        ASSERT_EQ(archer->getActiveSkill(), skill) << "it casts on its own";
        play(3.0f);
        EXPECT_EQ(archer->getActiveSkill(), skill) << "the arrow is still flying";
        play(1.5f);
        EXPECT_EQ(archer->getActiveSkill(), nullptr) << "its landing ended the cast";
        archer->remove(false);
        layer->removeUnit(enemy);
    }
    GVStageServices::uninstall(scene);
}

// A report that comes after the timeout ended the cast ends nothing else.
TEST_F(TowerShot, ALateReportLeavesTheNextCastAlone) {
    enemyAt(Vec2(360, 300));
    Shot* waiting = shot({{"shooter_as_end", Value(true)},
                          {"animation_start", Value("attack")},
                          {"animation_shooter", Value("shoot")},
                          {"animation_shooter_inout", Value(true)}});
    ASSERT_TRUE(cast(waiting));
    framesFor(3.2f);
    ASSERT_EQ(tower->getActiveSkill(), nullptr);
    Shot* next = shot({{"id", Value("other")}, {"action_time", Value(2.0f)}});
    next->start();
    waiting->receiveProyectil(nullptr);
    framesFor(0.1f);
    EXPECT_EQ(tower->getActiveSkill(), next);
}

// Cast objects: one on a named stage layer, one on the tower at its z.
TEST_F(TowerShot, CastObjectsGoToTheirLayerOrTheTower) {
    enemyAt(Vec2(360, 300));
    const ValueVector objects{
        Value(ValueMap{{"type", Value("flash")}, {"position", tower_test::point(5, 60)},
                       {"layer", Value("top")}}),
        Value(ValueMap{{"type", Value("glow")}, {"position", tower_test::point(0, 30)},
                       {"z", Value(4)}}),
        // No position: left out, with a log line.
        Value(ValueMap{{"type", Value("lost")}}),
    };
    ASSERT_TRUE(cast(shot({{"cast_objects", Value(objects)}})));
    const auto flashes = objectsOf(top, "flash");
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes.front()->getPosition(), Vec2(5, 60));
    const auto glows = objectsOf(tower, "glow");
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows.front()->getLocalZOrder(), 4);
    EXPECT_TRUE(objectsOf(top, "lost").empty());
    EXPECT_TRUE(objectsOf(tower, "lost").empty());
}

// The shot's start warns of a priority target, unless the record says not.
TEST_F(TowerShot, APriorityTargetIsAlertedAtStart) {
    GameSettings::getInstance()->unitsSettings["default_config"] =
        ValueMap{{"alert_priority_cooldown", Value(2.0f)}};
    const struct {
        bool suppressed;
        bool alerted;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        GVUnit* marked = enemyAt(Vec2(360, 300), {{"target_priority", Value(1)}});
        ASSERT_TRUE(cast(shot({{"not_show_unit_priority_alert", Value(c.suppressed)}})));
        EXPECT_EQ(marked->getAlertPriorityCooldown() > 0.0f, c.alerted) << c.suppressed;
        layer->removeUnit(marked);
    }
}

}  // namespace
