// A ranged soldier playing its own skill, ticked by the stage: its later
// shots stop when it stops acting, its follow phase before the cast, the
// ray it lets go when its target walks off, heals up or leaves, its
// requeue when the followed target is lost, and the wait between locked
// shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "RangedTestSupport.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/gameplay/GVStageServices.h"
#include "game/modifiers/GVModifier.h"
#include "tests/game/uikit/AnimationTestSupport.h"
#include "tests/support/TempDir.h"

namespace ranged_test {
namespace {

class RangedSoldier : public RangedTest {
protected:
    // The stage's own services, as a started stage has them.
    void SetUp() override {
        RangedTest::SetUp();
        GVStageServices::install(scene);
    }
    void TearDown() override {
        GVStageServices::uninstall(scene);
        RangedTest::TearDown();
    }
    // A soldier at (300, 300) holding the ranged skill "shoot" made from
    // `extra` over the fixture's record, which it casts on its own.
    GVUnit* soldier(ValueMap extra) {
        ValueMap skill = rangedRecord(std::move(extra));
        skill["first_cooldown_clear"] = true;  // its first cast comes at once
        GVUnit* unit = make(ValueMap{{"health", Value(100)},
                                     {"skills", Value(ValueVector{Value(skill)})}},
                            1, 0, 1, Vec2(300, 300));
        unit->setActive(true);
        unit->setBlockType(GVUnit::BlockPassive);
        unit->setHomePoint(unit->getPosition());
        layer->addChild(unit);
        return unit;
    }
    static GVSkillUnitAnimationRange* shotOf(GVUnit* unit) {
        return dynamic_cast<GVSkillUnitAnimationRange*>(unit->getSkill("shoot"));
    }
    // The stage's frames: actions, then the fixed steps that tick the
    // units and their skills; every projectile that entered the top layer
    // meanwhile is counted.
    void play(float seconds) {
        const float step = GVGameplayScene::FIXED_STEP;
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) {
            director->mainLoop(step);
            scene->fixedUpdate(step * 1.001f);
            clock += step;
            for (GVBullet* bullet : projectiles()) {
                if (fired.insert(bullet).second) firedAt.push_back(clock);
            }
        }
    }
    // Plays until `done` holds, at most `seconds`.
    template <typename Done>
    bool playUntil(Done done, float seconds = 1.0f) {
        const float step = GVGameplayScene::FIXED_STEP;
        for (float t = 0.0f; t < seconds && !done(); t += step) play(step);
        return done();
    }
    // A harmless status effect that stays on for good.
    static ValueMap mark() {
        return ValueMap{{"key", Value("damage_multiplier")},
                        {"id", Value("marked")},
                        {"duration", Value(100.0f)},
                        {"value", Value(1.0f)}};
    }
    static ValueMap ray() {
        return ValueMap{{"type", Value("ray")}, {"live_forever", Value(true)}, {"damage", Value(0)}};
    }
    // The arrow stays in the air long enough for every shot to be counted.
    static ValueMap slowArrow() { return arrow({{"t1", Value(100)}}); }

    std::set<GVBullet*> fired;
    std::vector<float> firedAt;  // when each of them was first seen
    float clock = 0.0f;
};

// Shots a cast leaves for later (its extra shots, its delayed distributed
// projectiles) outlive the soldier's return to idle between two locked
// shots, and stop with it when it stops acting.
TEST_F(RangedSoldier, LaterShotsStopWhenTheSoldierStopsActing) {
    struct Event {
        const char* name;
        void (*happen)(GVUnit*);
        bool stops;
    };
    const Event events[] = {
        {"nothing: its shots leave", [](GVUnit*) {}, false},
        {"its cast cancelled", [](GVUnit* unit) { unit->cancelAllSkills(false); }, true},
        {"stunned", [](GVUnit* unit) { stunUnit(unit, 2.0f); }, true},
        {"killed", [](GVUnit* unit) { unit->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f); },
         true},
        {"taken out of play", [](GVUnit* unit) { unit->remove(false); }, true},
    };
    struct Form {
        const char* name;
        ValueMap record;
        int enemies;
        size_t atOnce, later;
    };
    const Form forms[] = {
        {"extra shots",
         {{"extra_proyectiles", Value(ValueVector{Value(0.1f), Value(0.3f)})}},
         1, 1, 2},
        {"delayed distributed projectiles",
         {{"max_targets", Value(3)},
          {"proyectiles_amount", Value(3)},
          {"distribute_damage", Value(true)},
          {"proyectiles_delay", Value(0.2f)}},
         3, 0, 3},
    };
    for (const Form& form : forms) {
        for (const Event& event : events) {
            SCOPED_TRACE(std::string(form.name) + ", " + event.name);
            std::vector<GVUnit*> enemies;
            for (int i = 0; i < form.enemies; ++i) {
                enemies.push_back(enemyAt(Vec2(380 + 10 * i, 300)));
            }
            ValueMap record = form.record;
            record["proyectile"] = slowArrow();
            record["should_lock_shooting"] = true;  // the cast stays open
            record["cooldown"] = 100;               // for one shot only
            GVUnit* unit = soldier(record);
            unit->retain();
            fired.clear();
            ASSERT_TRUE(playUntil([unit] { return unit->getActiveSkill() != nullptr; }));
            play(GVGameplayScene::FIXED_STEP);
            EXPECT_EQ(fired.size(), form.atOnce);
            event.happen(unit);
            play(1.0f);
            EXPECT_EQ(fired.size(), form.atOnce + (event.stops ? 0 : form.later));
            unit->remove(false);
            unit->release();
            for (GVUnit* enemy : enemies) layer->removeUnit(enemy);
            top->removeAllChildren();
        }
    }
}

// The follow phase: the mark goes on the target and a ray follows it from
// the muzzle; when the phase ends the mark comes off (unless the record
// keeps it), the cast shoots and the ray goes.
TEST_F(RangedSoldier, TheFollowPhaseMarksAndTracksTheTargetBeforeTheCast) {
    for (const bool keepMark : {false, true}) {
        SCOPED_TRACE(keepMark ? "not_remove_follow_modifier" : "the mark comes off");
        GVUnit* enemy = enemyAt(Vec2(400, 300));
        GVUnit* unit = soldier({{"follow_target_cooldown", Value(0.5f)},
                                {"follow_modifier", Value(mark())},
                                {"not_remove_follow_modifier", Value(keepMark)},
                                {"ray", Value(ray())},
                                {"proyectile", Value(slowArrow())},
                                {"cooldown", Value(100)}});
        GVSkillUnitAnimationRange* skill = shotOf(unit);
        ASSERT_NE(skill, nullptr);
        fired.clear();
        ASSERT_TRUE(playUntil([skill] { return skill->isFollowing(); }));
        EXPECT_NE(enemy->getModifierById("marked", false), nullptr);
        GVBullet* followRay = skill->getFollowRay();
        ASSERT_NE(followRay, nullptr);
        fired.erase(followRay);
        EXPECT_TRUE(fired.empty()) << "no shot while following";
        play(0.3f);
        EXPECT_TRUE(skill->isFollowing());
        EXPECT_EQ(followRay->getPosition(), skill->getShootPosition("")) << "the ray tracks";
        fired.erase(followRay);
        EXPECT_TRUE(fired.empty());

        play(0.3f);
        EXPECT_FALSE(skill->isFollowing());
        fired.erase(followRay);
        EXPECT_EQ(fired.size(), 1u) << "the cast shot";
        EXPECT_EQ(skill->getFollowRay(), nullptr) << "the shot stops the ray";
        EXPECT_EQ(enemy->getModifierById("marked", false) != nullptr, keepMark);
        unit->remove(false);
        layer->removeUnit(enemy);
        top->removeAllChildren();
    }
}

// While following, the soldier shows the frame of the listed angle closest
// to the one toward its target.
TEST_F(RangedSoldier, TheFollowPhaseShowsTheFrameOfTheClosestAngle) {
    test::TempDir dir;
    animation_test::loadSheet(dir, {"aim_low.png", "aim_high.png"});
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const struct {
        Vec2 offset;
        const char* shown;
    } cases[] = {
        {Vec2(100, 90), "aim_low.png"},   // about 42 degrees
        {Vec2(10, 200), "aim_high.png"},  // about 87 degrees
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        GVUnit* unit = soldier(
            {{"follow_target_cooldown", Value(5.0f)},
             {"follow_target_angles",
              Value(ValueVector{
                  Value(ValueMap{{"angle", Value(40)}, {"animation", Value("aim_low.png")}}),
                  Value(ValueMap{{"angle", Value(90)}, {"animation", Value("aim_high.png")}})})},
             {"cooldown", Value(100)}});
        GVUnit* enemy = enemyAt(unit->getAnchorWorldPosition() + c.offset);
        GVSkillUnitAnimationRange* skill = shotOf(unit);
        ASSERT_NE(skill, nullptr);
        ASSERT_TRUE(playUntil([skill] { return skill->isFollowing(); }));
        play(0.1f);
        EXPECT_EQ(unit->getSpriteFrame(), frames->getSpriteFrameByName(c.shown));
        unit->remove(false);
        layer->removeUnit(enemy);
    }
    engine::SpriteFrameCache::destroyInstance();
}

// A followed target lost during the phase ends the cast without a shot;
// with "retry_on_cancel" the skill waits in the soldier's queue (or has
// already started again, on the next target).
TEST_F(RangedSoldier, LosingTheFollowedTargetEndsOrRequeuesTheCast) {
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "retry_on_cancel" : "no retry");
        GVUnit* first = enemyAt(Vec2(400, 300));
        GVUnit* unit = soldier({{"follow_target_cooldown", Value(1.0f)},
                                {"follow_modifier", Value(mark())},
                                {"retry_on_cancel", Value(retry)},
                                {"proyectile", Value(slowArrow())},
                                {"cooldown", Value(100)}});
        GVSkillUnitAnimationRange* skill = shotOf(unit);
        ASSERT_NE(skill, nullptr);
        ASSERT_TRUE(playUntil([skill] { return skill->isFollowing(); }));
        GVUnit* second = enemyAt(Vec2(410, 300));
        first->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
        fired.clear();
        play(GVGameplayScene::FIXED_STEP);
        EXPECT_TRUE(fired.empty()) << "the lost cast does not shoot";
        const std::vector<GVSkill*> queued = unit->getQueuedSkills();
        const bool waits = std::find(queued.begin(), queued.end(), skill) != queued.end();
        const bool followsNext = skill->isFollowing() && skill->getTarget() &&
                                 skill->getTarget()->getObject() == second;
        EXPECT_EQ(waits || followsNext, retry);
        if (!retry) {
            EXPECT_EQ(unit->getActiveSkill(), nullptr);
        }
        unit->remove(false);
        layer->removeUnit(second);
        layer->removeUnit(first);
        top->removeAllChildren();
    }
}

// A ray shot with "ray_out_on_cancel" is let go, and the shot finished, as
// soon as its target is dead, walks, has its full health again or is
// farther than "range_follow" from the soldier; until then it stays.
TEST_F(RangedSoldier, TheRayIsLetGoWhenItsTargetSlipsAway) {
    struct Case {
        const char* name;
        ValueMap record;
        void (*change)(GVUnit* enemy);
        bool letGo;
    };
    const Case cases[] = {
        {"the target stays", {}, [](GVUnit*) {}, false},
        {"the target dies", {}, [](GVUnit* e) { e->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f); },
         true},
        {"ray_out_on_move_target, standing", {{"ray_out_on_move_target", Value(true)}},
         [](GVUnit*) {}, false},
        {"ray_out_on_move_target, walking", {{"ray_out_on_move_target", Value(true)}},
         [](GVUnit* e) { e->walkToPoint(e->getPosition() + Vec2(40, 0)); }, true},
        {"ray_out_max_health_target, hurt", {{"ray_out_max_health_target", Value(true)}},
         [](GVUnit*) {}, false},
        {"ray_out_max_health_target, healed", {{"ray_out_max_health_target", Value(true)}},
         [](GVUnit* e) { e->heal(e->getMaxHealth()); }, true},
        {"range_follow, near", {{"range_follow", Value(150)}}, [](GVUnit*) {}, false},
        {"range_follow, gone far", {{"range_follow", Value(150)}},
         [](GVUnit* e) { e->setPosition(e->getPosition() + Vec2(200, 0)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Standing, and hurt, to start with.
        GVUnit* enemy = enemyAt(Vec2(400, 300), {{"walk_type", Value(0)}});
        enemy->receiveDamage(30, 3, 0, nullptr, nullptr, 0.0f);
        ValueMap record = c.record;
        record["proyectile"] = ray();
        record["ray_out_on_cancel"] = true;
        record["should_lock_shooting"] = true;  // the cast stays open
        record["cooldown"] = 100;
        GVUnit* unit = soldier(record);
        GVSkillUnitAnimationRange* skill = shotOf(unit);
        ASSERT_NE(skill, nullptr);
        ASSERT_TRUE(playUntil([skill] { return skill->getCancelRay() != nullptr; }));
        GVBullet* held = skill->getCancelRay();
        held->retain();
        c.change(enemy);
        play(0.1f);
        EXPECT_EQ(skill->getCancelRay() == nullptr, c.letGo);
        EXPECT_EQ(held->getParent() == nullptr, c.letGo) << "a ray let go leaves the stage";
        held->release();
        unit->remove(false);
        layer->removeUnit(enemy);
        top->removeAllChildren();
    }
}

// Locked shots follow one another as the skill's cooldown allows, or
// "max_lock_cooldown" apart.
TEST_F(RangedSoldier, LockedShotsWaitTheLockCooldown) {
    struct Case {
        const char* name;
        ValueMap record;
        float apart;
    };
    const Case cases[] = {
        {"no lock cooldown", {}, 0.05f},
        {"max_lock_cooldown 0.5", {{"max_lock_cooldown", Value(0.5f)}}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVUnit* enemy = enemyAt(Vec2(400, 300));
        ValueMap record = c.record;
        record["proyectile"] = slowArrow();
        record["should_lock_shooting"] = true;
        record["max_lock_shooting"] = 3;
        record["cooldown"] = 0.05f;
        GVUnit* unit = soldier(record);
        GVSkillUnitAnimationRange* skill = shotOf(unit);
        ASSERT_NE(skill, nullptr);
        fired.clear();
        firedAt.clear();
        play(1.1f);
        ASSERT_GE(firedAt.size(), 3u);
        EXPECT_NEAR(firedAt[1] - firedAt[0], c.apart, 0.05f);
        EXPECT_NEAR(firedAt[2] - firedAt[1], c.apart, 0.05f);
        unit->remove(false);
        layer->removeUnit(enemy);
        top->removeAllChildren();
    }
}

}  // namespace
}  // namespace ranged_test
