// Boss passives: Brella pacing behind her companion, and the quest event of
// the two underground bosses.
#include "../MovementTestSupport.h"
#include "game/skills/movement/passive/GVHeroAndBossPassives.h"
#include "game/skills/special/SkillBrellaSpawnBoss.h"

namespace movement_test {
namespace {

class HeroAndBossPassivesTest : public MovementTest {};

TEST_F(HeroAndBossPassivesTest, BrellaWaitsForHerCompanionThenSlowsAsItComesClose) {
    GVUnit* brella = unitAt(
        0, level_test::nodePoint(0, 10),
        {Value(ValueMap{{"key", Value("spawner_boss_brella")}, {"type", Value(2)}}),
         Value(ValueMap{{"key", Value("brella_movement")},
                        {"type", Value(2)},
                        {"minimum_nodes_to_dreadfur", Value(2)},
                        {"speed_loss_nodes_start", Value(6)},
                        {"initial_nodes_distance_wait", Value(4)}})});
    brella->setPathPosition(gvDataPath{0, 0, 10});
    GVUnit* companion = unitAt(0, level_test::nodePoint(0, 13));
    auto* summoning = skillOf<SkillBrellaSpawnBoss>(brella, "spawner_boss_brella");
    auto* pacing = skillOf<SkillBrellaPassiveMovement>(brella, "brella_movement");
    ASSERT_NE(summoning, nullptr);
    ASSERT_NE(pacing, nullptr);
    summoning->setSpawnedBoss(companion);
    struct Step {
        int ahead;
        float factor;
    } steps[] = {{3, 0.0f}, {4, 0.5f}, {5, 0.75f}, {8, 1.0f}, {2, 0.0f}, {1, 0.0f}};
    for (const Step& step : steps) {
        companion->setPathPosition(gvDataPath{0, 0, 10 + step.ahead});
        pacing->start();
        EXPECT_FLOAT_EQ(brella->getSpeedFactor(), step.factor) << step.ahead << " nodes ahead";
    }
}

TEST_F(HeroAndBossPassivesTest, TheQuestEventComesWithTheSecondBossDeathOnly) {
    const ValueMap quest{{"key", Value("underground_bosses_death_achievement")}, {"type", Value(2)}};
    GVUnit* brella = unitAt(0, Vec2(200, 300), {Value(quest)});
    GVUnit* dreadfur = unitAt(0, Vec2(300, 300), {Value(quest)});
    brella->setName("brella");
    dreadfur->setName("dreadfur_dead");
    std::vector<void*>& quests = record("quest_defeat_underground_bosses");
    dreadfur->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_TRUE(quests.empty()) << "the first boss down";
    brella->receiveDamage(1000, 3, 0, nullptr, nullptr, 0.0f);
    EXPECT_EQ(quests.size(), 1u);
}

}  // namespace
}  // namespace movement_test
