/*
 * Fires ranged skills and checks how many projectiles leave, when, at whom and with what damage.
 * Most tests build a skill for the shared shooter with ranged(), run it through cast() and read
 * the result from projectiles(); a few give a new unit its own skills and let the stage run them.
 * Frames play the delays between shots, while steps move units and arrows, so tests that need both
 * advance both. Loops over cases reuse one stage and have to remove enemies, and often
 * projectiles, before the next case.
 */
#include <gtest/gtest.h>

#include "RangedTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/bullets/GVBulletBoomerang.h"
#include "game/bullets/GVBulletWithForce.h"
#include "game/settings/GameSettings.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/unit/GVSkillUnitPassiveLifetime.h"
#include "tests/game/uikit/AnimationTestSupport.h"
#include "tests/support/TempDir.h"

namespace ranged_test {
namespace {

using Ranged = Open<GVSkillUnitAnimationRange>;

class RangedAttack : public RangedTest {
protected:
    Ranged* ranged(ValueMap extra = {}) {
        Ranged* skill = keep(Ranged::make(shooter, rangedRecord(std::move(extra))));
        // EXPECT and not ASSERT, because a fatal gtest assertion cannot be used in a function that
        // returns a value. A failed build is reported here and the null pointer still goes back to
        // the test.
        EXPECT_NE(skill, nullptr);
        return skill;
    }
};

TEST_F(RangedAttack, RegistryBuildsTheRangedKinds) {
    for (const char* key : {"range_unit", "range_at_path", "range_unit_distances",
                            "range_unit_reverse", "range_with_partner", "volley"}) {
        ValueMap record = rangedRecord({{"key", Value(key)}});
        GVSkill* skill = GVSkillFactory::getInstance()->create(shooter, record);
        // The cast gives null both for a key that builds nothing and for one that builds an
        // unrelated kind of skill, so one check covers both.
        EXPECT_NE(dynamic_cast<GVSkillUnitAnimationRange*>(skill), nullptr) << key;
    }
}

TEST_F(RangedAttack, OneTargetGetsOneArrowFromTheShootPosition) {
    GVUnit* enemy = enemyAt(Vec2(400, 300));
    auto* skill = ranged({{"shoot_position", Value(ValueMap{{"x", Value(10)}, {"y", Value(40)}})}});
    ASSERT_TRUE(cast(skill));
    const auto bullets = projectiles();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->getTarget()->getObject(), enemy);
    EXPECT_EQ(skill->getShootPosition(""), shooter->getAnchorWorldPosition() + Vec2(10, 40));
    // A mirrored owner without a mirrored map uses the same offset.
    shooter->setFlippedX(true);
    EXPECT_EQ(skill->getShootPosition(""), shooter->getAnchorWorldPosition() + Vec2(10, 40));
}

TEST_F(RangedAttack, DistributedProjectilesTurnTheSurplusIntoDamage) {
    struct Case {
        int amount, enemies, shotsEach, damage;
    };
    // Each target gets one projectile, and the whole shots per target multiply its damage of 10. 5
    // over 2 gives 2 each, so 20, and the odd shot is dropped; 5 over 3 gives 1, so 10; 6 over 2
    // gives 3, so 30.
    for (const Case& c : {Case{5, 2, 1, 20}, Case{5, 3, 1, 10}, Case{6, 2, 1, 30}}) {
        top->removeAllChildren();
        std::vector<GVUnit*> enemies;
        for (int i = 0; i < c.enemies; ++i) enemies.push_back(enemyAt(Vec2(380 + 10 * i, 300)));
        auto* skill = ranged({{"max_targets", Value(c.enemies)},
                              {"proyectiles_amount", Value(c.amount)},
                              {"distribute_damage", Value(true)}});
        ASSERT_TRUE(cast(skill));
        const auto bullets = projectiles();
        EXPECT_EQ(static_cast<int>(bullets.size()), c.enemies) << c.amount << " over " << c.enemies;
        for (GVUnit* enemy : enemies) EXPECT_EQ(shotsAt(enemy), c.shotsEach);
        for (GVBullet* bullet : bullets) EXPECT_EQ(bullet->getDamageMin(), c.damage);
        // An enemy left behind would compete for the target places of the next case and spoil its
        // count.
        for (GVUnit* enemy : enemies) layer->removeUnit(enemy);
    }
}

TEST_F(RangedAttack, DelayedDistributedProjectilesLeaveOneAfterAnother) {
    for (int i = 0; i < 3; ++i) enemyAt(Vec2(380 + 10 * i, 300));
    auto* skill = ranged({{"max_targets", Value(3)},
                          {"proyectiles_amount", Value(3)},
                          {"distribute_damage", Value(true)},
                          {"proyectiles_delay", Value(0.2f)}});
    ASSERT_TRUE(cast(skill));
    std::vector<int> leaveFrames;
    size_t seen = projectiles().size();
    EXPECT_EQ(seen, 0u) << "nothing leaves at the action point itself";
    // Notes one frame number per projectile, so two leaving together would show as the same number
    // twice. 50 frames reach past the last expected one, 36, with room for a late shot.
    for (int f = 1; f <= 50; ++f) {
        frame();
        const size_t now = projectiles().size();
        for (; seen < now; ++seen) leaveFrames.push_back(f);
    }
    ASSERT_EQ(leaveFrames.size(), 3u);
    const int expected[] = {12, 24, 36};  // 0.2, 0.4 and 0.6 s at 60 frames a second
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(leaveFrames[i], expected[i], 1) << i;
}

TEST_F(RangedAttack, WithoutDistributionOneFewerThanTheAmountLeaves) {
    struct Case {
        int amount, fired;
    };
    for (const Case& c : {Case{1, 0}, Case{3, 2}}) {
        top->removeAllChildren();
        GVUnit* a = enemyAt(Vec2(380, 300));
        // A second enemy within max_targets. As the shots at the first one must equal everything
        // fired, none may go to this one.
        GVUnit* b = enemyAt(Vec2(390, 300));
        auto* skill = ranged({{"max_targets", Value(2)}, {"proyectiles_amount", Value(c.amount)}});
        ASSERT_TRUE(cast(skill));
        EXPECT_EQ(static_cast<int>(projectiles().size()), c.fired) << "amount " << c.amount;
        // Each goes to the first record of a fresh search.
        EXPECT_EQ(shotsAt(a), c.fired);
        layer->removeUnit(a);
        layer->removeUnit(b);
    }
}

TEST_F(RangedAttack, ExtraShotsFollowTheirDelaysWithTheirOwnRecord) {
    enemyAt(Vec2(400, 300));
    auto* skill =
        ranged({{"extra_proyectiles", Value(ValueVector{Value(0.1f), Value(0.3f)})},
                {"extra_proyectile_config", Value(ValueMap{{"damage_min", Value(3)}})},
                {"hit_only_first_proyectile", Value(true)},
                {"proyectile", Value(arrow({{"hit", Value(ValueMap{{"x", Value(1)}})}}))}});
    ASSERT_TRUE(cast(skill));
    // Frame 0 stands for the main shot, which has left by the end of the cast. This keeps the
    // indexes in step with those of the projectiles.
    std::vector<int> leaveFrames{0};
    size_t seen = projectiles().size();
    ASSERT_EQ(seen, 1u);
    for (int f = 1; f <= 40; ++f) {
        frame();
        for (const size_t now = projectiles().size(); seen < now; ++seen) leaveFrames.push_back(f);
    }
    ASSERT_EQ(leaveFrames.size(), 3u);
    EXPECT_NEAR(leaveFrames[1], 6, 1);   // 0.1 s after the main shot
    EXPECT_NEAR(leaveFrames[2], 24, 1);  // 0.3 s after the first extra shot
    const auto bullets = projectiles();
    EXPECT_EQ(bullets[0]->getDamageMin(), 10);
    // The extra record sets only damage_min; laid over the arrow's own record it turns 10 into 3,
    // while the main shot keeps its 10.
    EXPECT_EQ(bullets[1]->getDamageMin(), 3) << "extra shots use the merged extra record";
    EXPECT_EQ(bullets[2]->getDamageMin(), 3);
    EXPECT_EQ(skill->getExtraShotIndex(), 0) << "the index returns to 0 after the last delay";
}

TEST_F(RangedAttack, PreChargedProjectilesWaitOnTheOwnerAndLeaveTogether) {
    auto* skill = ranged({{"pre_charge", Value(ValueMap{{"max", Value(3)}})},
                          {"shoot_position_precharge",
                           Value(ValueVector{Value(ValueMap{{"x", Value(1)}, {"y", Value(0)}}),
                                             Value(ValueMap{{"x", Value(2)}, {"y", Value(0)}}),
                                             Value(ValueMap{{"x", Value(3)}, {"y", Value(0)}})})}});
    // No enemy is near, so each cast stores a projectile on the shooter instead of firing it. The
    // position is read before the cast because it depends on how many are already stored: charge 0
    // uses x = 1, charge 1 uses x = 2 and charge 2 uses x = 3.
    for (int i = 0; i < 3; ++i) {
        // Each charge starts from its own entry of the charge positions.
        EXPECT_EQ(skill->getShootPosition(""),
                  GVUtils::offsetFromAnchor(shooter, static_cast<float>(i + 1), 0.0f));
        ASSERT_TRUE(cast(skill)) << "charge " << i;
    }
    ASSERT_EQ(skill->getChargedProjectiles().size(), 3u);
    for (GVBullet* bullet : skill->getChargedProjectiles()) EXPECT_EQ(bullet->getParent(), shooter);
    EXPECT_TRUE(projectiles().empty());
    EXPECT_FALSE(skill->canStart()) << "full, and nothing in range";

    GVUnit* enemy = enemyAt(Vec2(400, 300));
    // With an enemy in range the same call releases the store. It must not add a shot of its own,
    // so three projectiles are expected and not four.
    ASSERT_TRUE(cast(skill));
    EXPECT_TRUE(skill->getChargedProjectiles().empty());
    EXPECT_EQ(projectiles().size(), 3u) << "the charged three leave and nothing else";
    EXPECT_EQ(shotsAt(enemy), 3);
}

TEST_F(RangedAttack, AChargedBoomerangIsThrownWhenItLeavesItsOwner) {
    auto* skill = ranged({{"pre_charge", Value(ValueMap{{"max", Value(1)}})},
                          {"proyectile", Value(ValueMap{{"type", Value("boomerang")},
                                                        {"speed", Value(200)},
                                                        {"range", Value(60)},
                                                        {"damage_min", Value(10)},
                                                        {"damage_max", Value(10)}})}});
    ASSERT_TRUE(cast(skill));
    ASSERT_EQ(skill->getChargedProjectiles().size(), 1u);
    auto* boomerang = dynamic_cast<GVBulletBoomerang*>(skill->getChargedProjectiles()[0]);
    ASSERT_NE(boomerang, nullptr);
    // The boomerang is removed at the end of its flight; the reference keeps it readable for the
    // check that it has gone.
    boomerang->retain();

    GVUnit* enemy = enemyAt(Vec2(450, 300));
    ASSERT_TRUE(cast(skill));
    ASSERT_EQ(boomerang->getParent(), top);
    const Vec2 thrownFrom = boomerang->getPosition();
    EXPECT_EQ(boomerang->getStartPoint(), thrownFrom) << "it returns to where it left the owner";
    // A duration of 0 would make the halves below play nothing at all, and the later failures
    // would hide the cause.
    ASSERT_GT(boomerang->getFlightDuration(), 0.0f);
    // The stage moves it by its actions and sweeps in its steps.
    const auto play = [this](float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            steps(1);
            frame();
        }
    };
    // Half the flight is the turning point. The enemy lies on the line and is swept once on each
    // leg for 10: 100 to 90 going out, 90 to 80 coming back. The extra 0.1 s on the second half
    // absorbs the rounding to whole frames.
    play(boomerang->getFlightDuration() / 2);
    EXPECT_GT(boomerang->getPosition().distance(thrownFrom), 100.0f) << "thrown out";
    EXPECT_EQ(enemy->getHealth(), 90) << "swept on the way out";
    play(boomerang->getFlightDuration() / 2 + 0.1f);
    EXPECT_FALSE(boomerang->isInitialised()) << "back and removed";
    EXPECT_EQ(enemy->getHealth(), 80) << "swept again on the way back";
    boomerang->release();
}

TEST_F(RangedAttack, ChargedSteeredShotsTakeTheirShadowsWhenTheirOwnerDies) {
    test::TempDir dir;
    // Search paths and the sprite frame cache are shared by the whole process. The paths are saved
    // before the sheet is loaded and put back at the end, when the cache is dropped too, so that
    // later tests start without this sheet.
    const std::vector<std::string> savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
    animation_test::loadSheet(dir, {"steered_shadow.png"});
    GVLayerDecals* decals = GVLayerDecals::create();
    scene->addChild(decals);
    // The scene has to know its decal layer before the first charge, since the shadows counted
    // below are children of that layer.
    scene->setLayerDecals(decals);

    // The gunner's own skill charges while no enemy is near, as in a stage.
    const ValueMap shot{{"type", Value("with_force")},
                        {"max_speed", Value(5)},
                        {"force_multiplier", Value(1)},
                        {"max_force", Value(100)},
                        {"shadow_frame", Value("steered_shadow.png")}};
    ValueMap charging = rangedRecord({{"pre_charge", Value(ValueMap{{"max", Value(2)}})},
                                      {"cooldown", Value(0.1f)},
                                      {"first_cooldown_clear", Value(true)},
                                      {"proyectile", Value(shot)}});
    GVUnit* gunner = make({{"health", Value(100)}, {"skills", Value(ValueVector{Value(charging)})}},
                          1, 0, 1, Vec2(300, 300));
    gunner->setActive(true);
    gunner->setBlockType(GVUnit::BlockPassive);
    layer->addChild(gunner);
    auto* skill = dynamic_cast<GVSkillUnitAnimationRange*>(gunner->getSkill("shoot"));
    ASSERT_NE(skill, nullptr);
    // Waits for both charges but gives up after 600 rounds, so a skill that does not charge fails
    // at the next assertion and does not hang the test.
    for (int i = 0; i < 600 && skill->getChargedProjectiles().size() < 2; ++i) {
        steps(1);
        frame();
    }
    ASSERT_EQ(skill->getChargedProjectiles().size(), 2u);
    EXPECT_EQ(decals->getChildrenCount(), 2u) << "each charged shot shows its shadow";

    skill->retain();  // the dying unit lets its skills go
    gunner->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    ASSERT_TRUE(gunner->isDead());
    EXPECT_TRUE(skill->getChargedProjectiles().empty()) << "the shots went with their owner";
    EXPECT_EQ(decals->getChildrenCount(), 0u) << "no shadow stays behind without its shot";
    skill->release();

    // The scene lets go of the layer before it is removed, so that no pointer to a released node
    // stays behind.
    scene->setLayerDecals(nullptr);
    decals->removeFromParent();
    engine::SpriteFrameCache::destroyInstance();
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
}

TEST_F(RangedAttack, ShootingLockHoldsTheCastUntilItsLastShot) {
    enemyAt(Vec2(400, 300));
    auto* skill = ranged({{"should_lock_shooting", Value(true)}, {"max_lock_shooting", Value(3)}});
    ASSERT_TRUE(cast(skill));
    EXPECT_TRUE(skill->isLockPending());
    EXPECT_EQ(shooter->getActiveSkill(), skill);
    // Each round of ready(), updateCustom() and frame() plays one more shot of the lock. The count
    // stands at 1 after the cast, goes to 2, and the third shot reaches max_lock_shooting, which
    // sets it back to 0. Until then the skill stays the shooter's active one.
    skill->ready();
    skill->updateCustom();  // the lock starts the next shot at once
    frame();
    EXPECT_EQ(skill->getLockedShots(), 2);
    EXPECT_EQ(shooter->getActiveSkill(), skill);
    skill->ready();
    skill->updateCustom();
    frame();
    EXPECT_EQ(projectiles().size(), 3u);
    EXPECT_EQ(skill->getLockedShots(), 0) << "the third shot ends the lock";
    EXPECT_FALSE(skill->isLockPending());
    EXPECT_EQ(shooter->getActiveSkill(), nullptr);
}

TEST_F(RangedAttack, LosingTheTargetsDropsTheLock) {
    GVUnit* enemy = enemyAt(Vec2(400, 300));
    auto* skill = ranged({{"should_lock_shooting", Value(true)},
                          {"max_lock_shooting", Value(3)},
                          {"cooldown", Value(2.0f)}});
    ASSERT_TRUE(cast(skill));
    ASSERT_TRUE(skill->isLockPending());
    ASSERT_EQ(skill->getLockedShots(), 1);
    layer->removeUnit(enemy);
    skill->ready();
    // canStart() is more than a query here: finding no target, it drops the lock, clears the shot
    // count, starts the full cooldown of 2 s and frees the shooter for other skills. The checks
    // below depend on this call having been made.
    EXPECT_FALSE(skill->canStart());
    EXPECT_FALSE(skill->isLockPending());
    EXPECT_EQ(skill->getLockedShots(), 0);
    EXPECT_FLOAT_EQ(skill->getCooldownRemaining(), 2.0f);
    EXPECT_EQ(shooter->getActiveSkill(), nullptr);
}

// A unit tied up in a melee block does not shoot, unless it holds that
// block where it stands.
TEST_F(RangedAttack, OnlyABlockHeldInPlaceLeavesTheShotFree) {
    struct Case {
        const char* name;
        void (*engage)(GVUnit* shooter, GVUnit* enemy);
        bool shoots;
    };
    const Case cases[] = {
        {"free", [](GVUnit*, GVUnit*) {}, true},
        {"walking to a claimed enemy", [](GVUnit* s, GVUnit* e) { s->startBlock(e); }, false},
        {"engaged where it stands", [](GVUnit* s, GVUnit* e) { s->engageInPlace(e); }, true},
        {"claimed again after holding in place",
         [](GVUnit* s, GVUnit* e) {
             // Holding in place must not outlast the block it belonged to. After the release, an
             // ordinary claim has to stop the shot again, just as in the second case.
             s->engageInPlace(e);
             s->releaseBlock();
             s->startBlock(e);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* enemy = enemyAt(Vec2(400, 300));
        auto* skill = ranged();
        c.engage(shooter, enemy);
        EXPECT_EQ(cast(skill), c.shoots);
        EXPECT_EQ(shotsAt(enemy), c.shoots ? 1 : 0);
        // The shooter is shared by the cases, so its block and any running skill are ended here;
        // otherwise the next case would not start from a free shooter.
        shooter->releaseBlock();
        shooter->cancelAllSkills(true);
        layer->removeUnit(enemy);
    }
}

TEST_F(RangedAttack, RangeEllipseAndMinimumRange) {
    // Range 200: an ellipse 200 wide and 140 high around the shooter.
    struct Case {
        Vec2 offset;
        int minimum;
        bool valid;
    };
    // The range is a full width, so 200 reaches 100 to the side and 70 up, and the border itself
    // counts as inside. The minimum works on the same scale: 80 reaches 40 to the side, which
    // refuses a target at 30 and accepts one at 60.
    for (const Case& c :
         {Case{Vec2(100, 0), 0, true}, Case{Vec2(101, 0), 0, false}, Case{Vec2(0, 70), 0, true},
          Case{Vec2(0, 71), 0, false}, Case{Vec2(30, 0), 80, false}, Case{Vec2(60, 0), 80, true}}) {
        auto* skill = ranged({{"range", Value(200)}, {"range_min", Value(c.minimum)}});
        GVUnit* enemy = enemyAt(shooter->getPosition() + c.offset);
        EXPECT_EQ(skill->isValidTarget(enemy), c.valid)
            << c.offset.x << "," << c.offset.y << " min " << c.minimum;
        layer->removeUnit(enemy);
    }
}

TEST_F(RangedAttack, MinimumRangeFollowsChangesOfTheRecord) {
    // At 30 to the side the enemy is within reach of 200 but too near for a minimum of 80, which
    // covers 40. Switching the minimum between 0 and 80 therefore flips the answer each time.
    GVUnit* enemy = enemyAt(shooter->getPosition() + Vec2(30, 0));
    auto* skill = ranged({{"range", Value(200)},
                          {"range_min", Value(0)},
                          {"stats_data", Value(ValueMap{{"range_min", Value(0)}})}});
    EXPECT_TRUE(skill->isValidTarget(enemy));
    skill->assignDataValue("range_min", Value(80));
    EXPECT_FALSE(skill->isValidTarget(enemy));
    // Written straight into the record without going through the skill, so a minimum that was
    // stored earlier and refreshed only by assignDataValue would still refuse the enemy here.
    skill->getData()["range_min"] = 0;
    EXPECT_TRUE(skill->isValidTarget(enemy));
    // The statistics rewrite the record after they have marked it changed.
    skill->applyStatsData({{"range_min", Value(80)}});
    EXPECT_FALSE(skill->isValidTarget(enemy));
}

TEST_F(RangedAttack, RandomExtraRangeIsDrawnOncePerSkill) {
    // Every new skill makes its own draw, so thirty of them sample the span. Both ends, 0 and 20,
    // are allowed values.
    for (int i = 0; i < 30; ++i) {
        auto* skill = ranged({{"range_random_extra", Value(20)}});
        EXPECT_GE(skill->getRandomExtraRange(), 0);
        EXPECT_LE(skill->getRandomExtraRange(), 20);
    }
}

TEST_F(RangedAttack, CloseRangeRecordForTargetsNearTheMuzzle) {
    struct Case {
        float side;
        int damage;
    };
    // range_close is a full width like the range: 120 reaches 60 to the side. A target at 50 gets
    // the close record with its damage of 99, one at 70 the normal arrow with 10. The distance is
    // laid out from the shooter's anchor, not from its position.
    for (const Case& c : {Case{50, 99}, Case{70, 10}}) {
        top->removeAllChildren();
        GVUnit* enemy = enemyAt(shooter->getAnchorWorldPosition() + Vec2(c.side, 0));
        auto* skill = ranged({{"range_close", Value(120)},
                              {"proyectile_close", Value(arrow({{"damage_min", Value(99)}}))}});
        ASSERT_TRUE(cast(skill));
        ASSERT_EQ(projectiles().size(), 1u);
        EXPECT_EQ(projectiles()[0]->getDamageMin(), c.damage) << c.side;
        layer->removeUnit(enemy);
    }
}

// The cast warns a priority target, unless the record says not.
TEST_F(RangedAttack, APriorityTargetIsAlertedWhenTheCastStarts) {
    // The alert gives the target this cooldown, so a value above 0 afterwards is the sign that it
    // was alerted. Each case uses a new enemy, because an earlier alert would still be counting
    // down on the old one.
    GameSettings::getInstance()->unitsSettings["default_config"] =
        ValueMap{{"alert_priority_cooldown", Value(2.0f)}};
    const struct {
        bool suppressed;
        bool alerted;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        GVUnit* marked = enemyAt(Vec2(400, 300), {{"target_priority", Value(1)}});
        ASSERT_TRUE(cast(ranged({{"not_show_unit_priority_alert", Value(c.suppressed)}})));
        EXPECT_EQ(marked->getAlertPriorityCooldown() > 0.0f, c.alerted) << c.suppressed;
        layer->removeUnit(marked);
    }
}

// A summoned archer whose lifetime ends after a number of projectiles: the
// unit's own skills, run by the stage, count every projectile of a shot.
TEST_F(RangedAttack, EachProjectileCountsAgainstTheOwnersLifetime) {
    enemyAt(Vec2(400, 300));
    const ValueVector sides{Value("_left"), Value("_right")};
    // A cooldown of 5 s allows a single shot in the 20 rounds played below. Its two sides make two
    // projectiles, so counting shots would give 1 where 2 is expected. That stays well below the
    // limit of 10, which would end the archer.
    ValueMap shot = rangedRecord({{"advice_lifetime", Value(true)},
                                  {"side_proyectiles", Value(sides)},
                                  {"cooldown", Value(5.0f)},
                                  {"first_cooldown_clear", Value(true)}});
    ValueMap lifetime{{"key", Value("lifetime")}, {"cooldown", Value(100.0f)},
                      {"shoots_limit", Value(10)}};
    GVUnit* archer = make({{"skills", Value(ValueVector{Value(shot), Value(lifetime)})}}, 1, 0, 1,
                          Vec2(300, 300));
    archer->setActive(true);
    archer->setBlockType(GVUnit::BlockPassive);
    layer->addChild(archer);
    auto* life = dynamic_cast<GVSkillUnitPassiveLifetime*>(archer->getSkillByKey("lifetime"));
    ASSERT_NE(life, nullptr);
    // A third of a second: the shot has left, its arrows still fly.
    for (int i = 0; i < 20; ++i) {
        steps(1);
        frame();
    }
    ASSERT_EQ(projectiles().size(), 2u) << "one shot, one projectile per side";
    EXPECT_EQ(life->getShotsFired(), 2);
}

// An arrow aimed at the unit leads a walking enemy: it comes down where the
// enemy has walked to in its flight, not where it stood at the shot.
TEST_F(RangedAttack, AnArrowAimedAtAWalkingEnemyLandsWhereItHasWalkedTo) {
    GVUnit* enemy = make({{"health", Value(100)}, {"speed", Value(40)}}, 0, 0, 1,
                         level_test::nodePoint(0, 55));
    enemy->setPathPosition(gvDataPath{0, 0, 55});
    layer->addUnitToLayer(enemy);
    enemy->setActive(true);
    // The lead depends on the enemy's movement, so it has to be walking before the shot is fired.
    steps(10);
    ASSERT_TRUE(enemy->isMoving());
    auto* skill = ranged({{"proyectile", Value(arrow({{"towards_unit", Value(true)}}))}});
    ASSERT_TRUE(cast(skill));
    ASSERT_EQ(projectiles().size(), 1u);
    GVBullet* shot = projectiles()[0];
    shot->retain();
    const Vec2 atTheShot = enemy->getHitPosition();
    // Steps move both the enemy and the arrow. The cap of 120 ends the loop for an arrow that does
    // not come down, and the reference taken above keeps it readable after its removal.
    for (int i = 0; i < 120 && shot->isInitialised(); ++i) steps(1);
    EXPECT_FALSE(shot->isInitialised()) << "the arrow came down";
    EXPECT_GT(enemy->getHitPosition().distance(atTheShot), 30.0f) << "the enemy walked on";
    // The enemy has moved more than 30 since the shot. An arrow within 6 of it now is thus at
    // least 24 away from where it stood then, which rules out a shot without lead.
    EXPECT_LT(shot->getPosition().distance(enemy->getHitPosition()), 6.0f);
    EXPECT_EQ(enemy->getHealth(), 90);
    shot->release();
}

TEST_F(RangedAttack, AnArrowFliesAndHurtsItsTarget) {
    GVUnit* enemy = enemyAt(Vec2(420, 300));
    auto* skill = ranged({{"proyectile", Value(arrow({{"towards_unit", Value(true)}}))}});
    ASSERT_TRUE(cast(skill));
    ASSERT_EQ(projectiles().size(), 1u);
    GVBullet* arrowShot = projectiles()[0];
    arrowShot->retain();
    const Vec2 start = arrowShot->getPosition();
    int count = 0;
    // Updates the arrow directly and leaves the rest of the stage still, so the hit depends on the
    // arrow alone. The count ends the loop if it does not arrive.
    while (arrowShot->isInitialised() && count < 200) {
        arrowShot->update(GVGameplayScene::FIXED_STEP);
        ++count;
    }
    EXPECT_NE(arrowShot->getPosition(), start) << "the arrow moved";
    EXPECT_FALSE(arrowShot->isInitialised()) << "the arrow arrived and was removed";
    arrowShot->release();
    EXPECT_EQ(enemy->getHealth(), 90);
}

}  // namespace
}  // namespace ranged_test
