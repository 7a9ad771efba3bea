// The final boss's stage of the sample bundle ("testland" 3), played
// headless with its waves called early: the boss comes on wave 1, stays
// through waves 2 to 4 and gives way to its second form on wave 5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "SampleStageSupport.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/objects/stage/COFinalBossSpawner.h"
#include "game/skills/special/SkillFinalBoss.h"
#include "game/units/GVUnit.h"

namespace {

class SampleStageFinalBoss : public gameplay_test::SampleStageTest {
protected:
    // Builds stage 3 itself and looks up the spawner and its skill. Every lookup is asserted, so a
    // test body can use `layer`, `spawner` and `spawn` without null checks.
    void SetUp() override {
        SampleStageTest::SetUp();
        sample_stage::loadStageArt();
        // Seeded before the scene is created, so that random draws made while the stage is being
        // built repeat from run to run as well.
        GVUtils::seedRandom(7);
        stage = GVGameplayScene::createForStage("testland", 3, {});
        ASSERT_NE(stage, nullptr);
        // The fixture takes its own reference before the director gets the scene, so `stage` does
        // not depend on the director's hold alone.
        stage->retain();
        director->replaceScene(stage);
        frames(2);
        layer = stage->getLayerEntities();
        ASSERT_NE(layer, nullptr);
        // The spawner is found by its class among the direct children of the layer; if there were
        // several, the last would be kept.
        for (engine::Node* child : layer->getChildren()) {
            if (auto* object = dynamic_cast<COFinalBossSpawner*>(child)) spawner = object;
        }
        ASSERT_NE(spawner, nullptr) << "the level places the spawner";
        spawn = dynamic_cast<SkillCOFinalBossSpawn*>(spawner->getSkill("final_boss_spawn"));
        ASSERT_NE(spawn, nullptr);
    }
    // Searches army 0 afresh on each call and compares whole names, so an empty result means that
    // no such unit is in play at that moment.
    std::vector<GVUnit*> named(const std::string& name) const {
        std::vector<GVUnit*> found;
        for (GVUnit* unit : layer->getUnitsOfArmy(0)) {
            if (unit->getName() == name) found.push_back(unit);
        }
        return found;
    }
    // Counts 60 frames to the second. The added half rounds to the nearest frame: 1.9 s gives 114
    // frames even if the float product lands just below 114 and would otherwise be cut to 113.
    void seconds(float time) { frames(static_cast<int>(time * 60.0f + 0.5f)); }

    GVLayerEntities* layer = nullptr;
    COFinalBossSpawner* spawner = nullptr;
    SkillCOFinalBossSpawn* spawn = nullptr;
};

TEST_F(SampleStageFinalBoss, TheBossComesOnWaveOneAndLeavesForItsSecondFormOnWaveFive) {
    stage->launchNextWave();
    ASSERT_EQ(stage->getCurrentWaveNumber(), 1);
    GVUnit* boss = spawn->getSpawnedBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getName(), "final_boss");
    // Created at the spawner; its entrance may have begun to walk it in.
    EXPECT_LT(boss->getPosition().distance(spawner->getPosition()), 40.0f);
    frames(2);

    // Each early wave must leave the same boss pointer in the spawner and a single boss in play,
    // so a wave call neither replaces the boss nor adds another.
    for (int wave = 2; wave <= 4; ++wave) {
        stage->launchNextWave();
        ASSERT_EQ(stage->getCurrentWaveNumber(), wave);
        frames(2);
        EXPECT_EQ(spawn->getSpawnedBoss(), boss) << "wave " << wave;
        EXPECT_EQ(named("final_boss").size(), 1u) << "wave " << wave;
    }

    stage->launchNextWave();
    ASSERT_EQ(stage->getCurrentWaveNumber(), 5);
    // The checks sit at 1.9 s, 2.1 s and 3.1 s after wave 5 is called: the boss is still there,
    // then gone with nothing in its place, then followed by the second form.
    seconds(1.9f);
    EXPECT_EQ(spawn->getSpawnedBoss(), boss) << "removed 2 s into wave 5";
    seconds(0.2f);
    EXPECT_EQ(spawn->getSpawnedBoss(), nullptr);
    EXPECT_TRUE(named("final_boss").empty());
    EXPECT_TRUE(named("finalboss_hadron").empty()) << "the second form enters 1 s later";
    seconds(1.0f);
    const std::vector<GVUnit*> second = named("finalboss_hadron");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->getPathIndex(), 1);
    EXPECT_EQ(second[0]->getLane(), 0);
    // One node of slack, because the second form may already have moved a little since it entered.
    EXPECT_NEAR(second[0]->getNodeIndex(), 33, 1);
    // The count is kept as a yardstick. The stage node may run other actions as well, so the later
    // check asks for fewer than this and not for none.
    const size_t shaking = stage->getActionManager()->getNumberOfRunningActionsInTarget(stage);
    EXPECT_GT(shaking, 0u) << "the stage shakes as the second form lands";
    seconds(4.5f);
    EXPECT_LT(stage->getActionManager()->getNumberOfRunningActionsInTarget(stage), shaking)
        << "the shake is over after 4.4333 s";
}

}  // namespace
