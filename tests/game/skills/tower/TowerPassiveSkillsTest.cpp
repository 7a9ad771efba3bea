#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TowerShotTestSupport.h"
#include "game/skillcore/GVSkillFactory.h"
#include "game/skills/tower/GVSkillTowerPassive.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

class TowerPassiveSkills : public tower_test::TowerTest {
protected:
    // A shot that keeps the tower busy for a second: its start animation
    // is a one-second wait (the tower has no such animation, so its end
    // finishes the cast through the action time instead).
    GVSkill* busyShot() {
        ValueMap record{{"key", Value("range")},         {"level", Value(1)},
                        {"range", Value(200)},           {"cooldown", Value(5)},
                        {"action_time", Value(1.0f)},    {"proyectile", Value(ranged_test::arrow())}};
        return makeSkill<GVSkillTowerSimpleAnimationRange>(record, {});
    }
};

TEST_F(TowerPassiveSkills, TheRegistryBuildsEachKind) {
    const struct {
        const char* key;
        bool (*is)(GVSkill*);
    } kinds[] = {
        {"range_modifier_passive", [](GVSkill* s) { return dynamic_cast<GVSkillTowerRangeModifier*>(s) != nullptr; }},
        {"passive_range_object", [](GVSkill* s) { return dynamic_cast<GVSkillTowerRangeObject*>(s) != nullptr; }},
        {"idle_shooters", [](GVSkill* s) { return dynamic_cast<GVSkillTowerShooterIdle*>(s) != nullptr; }},
        {"simple_animation", [](GVSkill* s) { return dynamic_cast<GVSkillSimpleAnimation*>(s) != nullptr; }},
        {"level_up", [](GVSkill* s) { return dynamic_cast<GVSkillSimpleAnimation*>(s) != nullptr; }},
    };
    for (const auto& kind : kinds) {
        ValueMap record{{"key", Value(kind.key)}, {"range", Value(200)}};
        EXPECT_TRUE(kind.is(GVSkillFactory::getInstance()->create(tower, record))) << kind.key;
    }
}

// Seven enemies and "max_targets" 5: the search's first five get the
// modifier, and only between the tower's casts.
TEST_F(TowerPassiveSkills, ThePassiveModifierTakesTheFirstTargetsBetweenCasts) {
    std::vector<GVUnit*> enemies;
    for (int i = 0; i < 7; ++i) enemies.push_back(enemyAt(Vec2(240 + 20 * i, 300)));
    ValueMap record{{"key", Value("range_modifier_passive")}, {"level", Value(1)},
                    {"range", Value(200)},                    {"cooldown", Value(1.0f)},
                    {"max_targets", Value(5)},                {"modifier", Value(probe("aura"))}};
    auto* passive = makeSkill<GVSkillTowerRangeModifier>(record, {});

    GVSkill* shot = busyShot();
    shot->start();
    tick(passive, 0.9f);
    EXPECT_TRUE(probed.empty()) << "a cast of the tower is running";
    tick(passive, 0.3f);
    ASSERT_EQ(tower->getActiveSkill(), nullptr);
    ASSERT_EQ(probed.size(), 5u);
    std::vector<GVGameObject*> expected;
    for (GVTarget* listed : passive->getTargetRecords()) expected.push_back(listed->getObject());
    EXPECT_EQ(probed, expected);
    EXPECT_EQ(tower->getActiveSkill(), nullptr) << "the passive never becomes the active skill";
    tick(passive, 1.0f);
    EXPECT_EQ(probed.size(), 10u) << "again after its cooldown";
}

// The idle skill waits for the attack to end; then every shooter is put
// back, unmirrored.
TEST_F(TowerPassiveSkills, IdleShootersWaitForTheAttack) {
    ValueMap record{{"key", Value("idle_shooters")}, {"level", Value(1)}, {"cooldown", Value(0.5f)}};
    auto* idle = makeSkill<GVSkillTowerShooterIdle>(record, {});
    GVTowerUnit* shooter = tower->getCurrentShooter();
    GVSkill* shot = busyShot();
    shot->start();
    shooter->setFlippedX(true);
    idle->ready();
    EXPECT_FALSE(idle->canStart());
    shot->finish();
    ASSERT_TRUE(idle->canStart());
    idle->start();
    EXPECT_FALSE(shooter->isFlippedX());
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
    EXPECT_GT(idle->getCooldownRemaining(), 0.0f);
}

// A level-up with two names plays one of them and then finishes.
TEST_F(TowerPassiveSkills, ALevelUpPlaysOneNameAndFinishes) {
    ValueMap record{{"key", Value("level_up")},
                    {"level", Value(1)},
                    {"animation", Value(ValueVector{Value("shine"), Value("glow")})}};
    auto* levelUp = makeSkill<GVSkillSimpleAnimation>(record, {});
    levelUp->start();
    EXPECT_EQ(tower->getActiveSkill(), levelUp);
    framesFor(0.1f);
    EXPECT_EQ(tower->getActiveSkill(), nullptr);
}

// A touch starts a touchable animation, but not while another cast runs.
TEST_F(TowerPassiveSkills, ATouchStartsATouchableAnimationWhenIdle) {
    tower->setCanUseSkills(true);
    ValueMap record{{"key", Value("simple_animation")}, {"level", Value(1)},
                    {"animation", Value("wave")},       {"touchable", Value(true)}};
    auto* touchable = makeSkill<GVSkillSimpleAnimation>(record, {});
    GVSkill* shot = busyShot();
    shot->start();
    touchable->onTouch(Vec2(300, 300));
    EXPECT_EQ(tower->getActiveSkill(), shot);
    shot->finish();
    touchable->onTouch(Vec2(300, 300));
    EXPECT_EQ(tower->getActiveSkill(), touchable);
}

}  // namespace
