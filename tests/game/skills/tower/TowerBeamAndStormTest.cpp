#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowerShotTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "game/bullets/GVBullet.h"
#include "game/skillcore/GVSkillServices.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeLocked.h"
#include "game/skills/tower/GVSkillTowerThunderstorm.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tower_test::point;
using Beam = ranged_test::Open<GVSkillTowerSimpleAnimationRangeLocked>;
using Storm = ranged_test::Open<GVSkillTowerThunderstorm>;

constexpr float kStep = 1.0f / 60.0f;

// A beam of range 200 around the tower at (300, 300) (100 either way
// across, 70 up and down) holding up to three rays that live until they are let go.
ValueMap beamRecord(ValueMap extra = {}) {
    ValueMap record{{"key", Value("range_locked")},
                    {"id", Value("beam")},
                    {"level", Value(1)},
                    {"range", Value(200)},
                    {"cooldown", Value(100)},
                    {"max_targets", Value(3)},
                    {"shoot_position", point(0, 40)},
                    {"sparkles", Value(ValueMap{{"position", point(0, 20)}})},
                    {"proyectile", Value(ValueMap{{"type", Value("ray")},
                                                  {"live_forever", Value(true)},
                                                  {"damage", Value(0)}})}};
    for (auto& [key, value] : extra) record[key] = value;
    return record;
}

class TowerBeam : public tower_test::TowerTest {
protected:
    Beam* beam(ValueMap extra = {}) { return makeSkill<GVSkillTowerSimpleAnimationRangeLocked>(beamRecord(), extra); }

    // Starts a cast and lets its opening call fire the rays.
    void fire(Beam* skill) {
        ASSERT_TRUE(cast(skill));
        framesFor(0.05f);
        ASSERT_EQ(tower->getActiveSkill(), skill);
    }

    // Ticks the skill until its rays are gone or `limit` seconds passed;
    // the seconds it took.
    float holdUntilEmpty(Beam* skill, float limit) {
        float held = 0.0f;
        while (!skill->getBeams().empty() && held < limit) {
            tick(skill, kStep);
            held += kStep;
        }
        return held;
    }
};

// Level steps every 2 s up to 3, and "duration" 5 ends every ray about 5 s
// after firing although the target stays; then the cast finishes.
TEST_F(TowerBeam, RaysStepUpTheirLevelAndEndAfterTheDuration) {
    enemyAt(Vec2(330, 300));
    Beam* skill = beam({{"increment_max", Value(3)},
                        {"increment_cooldown", Value(2.0f)},
                        {"duration", Value(5.0f)}});
    fire(skill);
    ASSERT_EQ(skill->getBeams().size(), 1u);
    GVBullet* ray = skill->getBeams().front();
    ray->retain();
    EXPECT_EQ(ray->getLevel(), 1);
    tick(skill, 1.9f);
    EXPECT_EQ(ray->getLevel(), 1);
    tick(skill, 0.2f);
    EXPECT_EQ(ray->getLevel(), 2) << "after 2 s of holding";
    tick(skill, 2.0f);
    EXPECT_EQ(ray->getLevel(), 3) << "after 4 s";
    const float rest = holdUntilEmpty(skill, 3.0f);
    EXPECT_NEAR(4.1f + rest, 5.0f, 0.1f) << "the ray ends about 5 s after it was fired";
    EXPECT_EQ(ray->getLevel(), 3) << "and never went past the last step";
    ray->release();
    framesFor(0.05f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr) << "after the last ray the skill finished";
}

// One ray per target; a target that walks out of the ellipse loses its ray
// in the next step, and the last one lost ends the cast.
TEST_F(TowerBeam, ATargetLeavingTheEllipseLosesItsRayAtOnce) {
    GVUnit* near = enemyAt(Vec2(330, 300));
    GVUnit* far = enemyAt(Vec2(370, 300));
    Beam* skill = beam();
    fire(skill);
    ASSERT_EQ(skill->getBeams().size(), 2u);
    tick(skill, 1.0f);
    EXPECT_EQ(skill->getBeams().size(), 2u) << "without a duration the rays stay";

    far->setPosition(Vec2(420, 300));  // 120 right of the centre: outside
    tick(skill, kStep);
    ASSERT_EQ(skill->getBeams().size(), 1u);
    EXPECT_EQ(skill->getBeams().front()->getTarget()->getObject(), near);

    near->setPosition(Vec2(300, 380));  // 80 up: outside the 70 of the ellipse
    tick(skill, kStep);
    EXPECT_TRUE(skill->getBeams().empty());
    framesFor(0.05f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
}

// A loop sound that fades out fades on the tower's linked node, whose
// actions outlive the end animation; it is not cut at the end of the cast.
TEST_F(TowerBeam, ALoopSoundWithAFadeFadesOnTheLinkedNode) {
    struct Sounds : GVSkillSoundPlayer {
        Sounds() { GVSkillServices::setSoundPlayer(this); }
        ~Sounds() override { GVSkillServices::setSoundPlayer(nullptr); }
        int playSound(const std::string&) override { return 7; }
        void stopSound(int id) override { stopped.push_back(id); }
        void stopMusic() override {}
        std::vector<int> stopped;
    } sounds;
    GVUnit* target = enemyAt(Vec2(330, 300));
    Beam* skill = beam({{"loop_sound", Value(ValueMap{{"id", Value("hum")},
                                                      {"fadeout", Value(0.5f)}})}});
    fire(skill);
    ASSERT_NE(tower->getLinkedNode(), nullptr);
    engine::Node* linked = tower->getLinkedNode();
    const auto running = [linked] {
        return linked->getActionManager()->getNumberOfRunningActionsInTarget(linked);
    };
    const size_t before = running();
    target->setPosition(Vec2(300, 380));
    tick(skill, kStep);
    ASSERT_TRUE(skill->getBeams().empty());
    EXPECT_EQ(running(), before + 1);
    EXPECT_TRUE(sounds.stopped.empty()) << "faded, not stopped";
}

// Silencing ends a running cast; an idle beam is only marked, and the skill
// the tower runs meanwhile keeps running.
TEST_F(TowerBeam, SilenceEndsACastButLeavesAnotherSkillAlone) {
    enemyAt(Vec2(330, 300));
    Beam* casting = beam();
    fire(casting);
    casting->silence();
    EXPECT_TRUE(casting->getBeams().empty());
    EXPECT_EQ(tower->getActiveSkill(), nullptr);

    Beam* idle = beam({{"id", Value("idle")}});
    GVSkill* other = makeSkill<GVSkill>(ValueMap{{"key", Value("rally")}, {"level", Value(1)}}, {});
    tower->setActiveSkill(other);
    idle->silence();
    EXPECT_TRUE(idle->isSilenced());
    framesFor(0.1f);
    EXPECT_EQ(tower->getActiveSkill(), other);
    tower->setActiveSkill(nullptr);
}

// The one-shot form does not track its rays, but its cast ends when they do.
TEST_F(TowerBeam, AnInstakillCastEndsWithItsRays) {
    enemyAt(Vec2(330, 300));
    Beam* skill = beam({{"is_instakill", Value(true)},
                        {"proyectile", Value(ValueMap{{"type", Value("ray")},
                                                      {"duration", Value(0.5f)},
                                                      {"damage", Value(0)}})}});
    fire(skill);
    ASSERT_EQ(skill->getBeams().size(), 1u);
    tick(skill, 0.3f);
    EXPECT_EQ(tower->getActiveSkill(), skill);
    tick(skill, 1.0f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
}

// A storm of range 600 striking ellipses 30 wide for 10 true damage, with
// pauses of 0.2 to 0.4 s; five enemies 60 apart so that each strike hits
// one.
class TowerStorm : public tower_test::TowerTest {
protected:
    Storm* storm(ValueMap extra = {}) {
        ValueMap record{{"key", Value("thunderstruck")},
                        {"id", Value("storm")},
                        {"level", Value(1)},
                        {"range", Value(600)},
                        {"cooldown", Value(100)},
                        {"max_targets", Value(5)},
                        {"thunder", Value(ValueMap{{"type", Value("bolt")}, {"layer", Value("top")}})},
                        {"thunder_count", Value(3)},
                        {"min_thunder_delay", Value(0.2f)},
                        {"max_thunder_delay", Value(0.4f)},
                        {"damage_range", Value(30)},
                        {"damage_min", Value(10)},
                        {"damage_max", Value(10)},
                        {"animation_loop", Value("storming")}};
        for (auto& [key, value] : extra) record[key] = value;
        return makeSkill<GVSkillTowerThunderstorm>(record, {});
    }
};

// Strikes fall on targets 0, 1 and 2 of the search, the first at once and
// each next one a pause of 0.2 to 0.4 s later; armour does not reduce them.
TEST_F(TowerStorm, StrikesTheFirstTargetsOneAfterAnother) {
    std::vector<GVUnit*> enemies;
    for (int i = 0; i < 5; ++i) {
        enemies.push_back(enemyAt(Vec2(180.0f + 60.0f * static_cast<float>(i), 300.0f),
                                  ValueMap{{"armor", Value(50)}}));
    }
    Storm* skill = storm();
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    std::vector<GVUnit*> order;
    for (GVTarget* record : skill->getTargetRecords()) order.push_back(record->getObject());
    ASSERT_EQ(order.size(), 5u);
    skill->start();

    std::vector<float> hitAt(5, -1.0f);
    for (float t = 0.0f; t < 1.5f; t += kStep) {
        frame();
        for (size_t i = 0; i < order.size(); ++i) {
            if (hitAt[i] < 0.0f && order[i]->getHealth() < 100) hitAt[i] = t;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(order[i]->getHealth(), 90) << "target " << i << " struck once, armour ignored";
    }
    EXPECT_EQ(order[3]->getHealth(), 100);
    EXPECT_EQ(order[4]->getHealth(), 100);
    EXPECT_LT(hitAt[0], 0.05f);
    for (size_t i = 1; i < 3; ++i) {
        const float pause = hitAt[i] - hitAt[i - 1];
        EXPECT_GE(pause, 0.2f - kStep) << i;
        EXPECT_LE(pause, 0.4f + kStep) << i;
    }
    EXPECT_EQ(objectsOf(top, "bolt").size(), 3u);
    EXPECT_EQ(tower->getActiveSkill(), nullptr) << "the storm ended 0.3 s after its last strike";
}

// A search for one target keeps it apart from the target list; the storm
// strikes it all the same.
TEST_F(TowerStorm, EveryTargetCountStrikes) {
    const struct {
        int maxTargets;
        int struck;
    } cases[] = {{1, 1}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxTargets);
        GVUnit* near = enemyAt(Vec2(300, 300));
        GVUnit* far = enemyAt(Vec2(360, 300));
        Storm* skill = storm({{"max_targets", Value(c.maxTargets)}, {"id", Value(std::to_string(c.maxTargets))}});
        skill->ready();
        ASSERT_TRUE(skill->canStart());
        skill->start();
        framesFor(1.5f);
        EXPECT_EQ((near->getHealth() < 100) + (far->getHealth() < 100), c.struck);
        near->removeFromGame();
        far->removeFromGame();
    }
}

// A flyer inside a strike's ellipse is spared unless the record asks for
// flying units.
TEST_F(TowerStorm, FlyersAreSparedUnlessAskedFor) {
    for (const bool flyers : {false, true}) {
        SCOPED_TRACE(flyers ? "targets flying units" : "ground only");
        GVUnit* walker = enemyAt(Vec2(330, 300));
        GVUnit* flyer = enemyAt(Vec2(335, 300), ValueMap{{"flying", Value(true)}});
        Storm* skill = storm({{"targets_flying_units", Value(flyers)}, {"id", Value(flyers ? "a" : "b")}});
        skill->ready();
        ASSERT_TRUE(skill->canStart());
        skill->start();
        framesFor(1.5f);
        EXPECT_LT(walker->getHealth(), 100);
        EXPECT_EQ(flyer->getHealth() < 100, flyers);
        walker->removeFromGame();
        flyer->removeFromGame();
    }
}

// Without "animation_start" the cast finishes once, at the storm's end: the
// skill that finish hands the turn to stays active.
TEST_F(TowerStorm, WithoutAStartAnimationTheStormFinishesOnce) {
    enemyAt(Vec2(330, 300));
    Storm* skill = storm({{"animation_loop", Value()}});
    GVSkill* queued = makeSkill<GVSkill>(ValueMap{{"key", Value("rally")}, {"level", Value(1)}}, {});
    tower->enqueueSkill(queued);
    skill->ready();
    ASSERT_TRUE(skill->canStart());
    skill->start();
    EXPECT_EQ(tower->getActiveSkill(), queued);
    framesFor(0.2f);
    EXPECT_EQ(tower->getActiveSkill(), queued);
    tower->setActiveSkill(nullptr);
}

}  // namespace
