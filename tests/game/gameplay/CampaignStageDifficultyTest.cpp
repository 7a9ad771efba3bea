// The sample stage played as the campaign's first stage at HARD: the
// difficulty's multiplier reaches the enemies it spawns.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameplayTestSupport.h"
#include "engine/base/ValueLookup.h"
#include "engine/platform/FileUtils.h"
#include "game/gameplay/GVGameplayScene.h"
#include "game/level/GVLayerEntities.h"
#include "game/meta/GameDifficulty.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace {

using engine::ValueMap;

// Plays a sample stage with the shared GameDifficulty object switched to HARD and compares each
// spawned enemy's maximum health with its level's plain figure. That object outlives the fixture,
// so SetUp copies its settings and saved section before changing either, and TearDown puts both
// back once the stage is left.
class CampaignStageDifficulty : public gameplay_test::SampleStageTest {
protected:
    void SetUp() override {
        SampleStageTest::SetUp();
        addWastelandStages();
        savedSettings = difficulty->getSettings();
        savedSection = difficulty->save();
        const ValueMap metagame = engine::FileUtils::getInstance()->getValueMapFromFile("metagame_settings.plist");
        difficulty->setSettings(engine::mapOf(engine::valueAt(metagame, "difficulty")));
        difficulty->reset();
        difficulty->setDifficulty(GameDifficulty::HARD);
    }
    void TearDown() override {
        leaveStage();
        difficulty->setSettings(savedSettings);
        difficulty->reset();
        difficulty->load(savedSection);
        SampleStageTest::TearDown();
    }

    GameDifficulty* difficulty = GameDifficulty::getInstance();
    ValueMap savedSettings;
    ValueMap savedSection;
};

TEST_F(CampaignStageDifficulty, EnemiesSpawnWithTheirHealthTimesTheHardFactor) {
    // The sample's HARD factors: the wasteland's for the grunt, the brute's own.
    const std::map<std::string, float> hard{{"grunt", 1.4f}, {"grunt_brute", 1.6f}};
    GVUtils::seedRandom(7);
    stage = GVGameplayScene::createForStage("wasteland", 1, {});
    ASSERT_NE(stage, nullptr);
    stage->retain();
    director->replaceScene(stage);
    frames(1);
    // With both of the stage's own multipliers at 1, any rise in health has to come from the
    // difficulty.
    ASSERT_FLOAT_EQ(stage->getEnemyHealthMultiplier(), 1.0f);
    ASSERT_FLOAT_EQ(stage->getWaveEnemyHealthMultiplier(), 1.0f);
    stage->launchNextWave();

    int checked = 0;
    // Waits at most 1800 frames and stops after the first one that shows an enemy, checking every
    // enemy present in it.
    for (int frame = 0; frame < 60 * 30 && checked == 0; ++frame) {
        frames(1);
        for (GVUnit* unit : stage->getLayerEntities()->getUnitsOfArmy(0)) {
            SCOPED_TRACE(unit->getName());
            ASSERT_EQ(hard.count(unit->getName()), 1u);
            const engine::Value& health =
                GameSettings::getInstance()->unitsSettings.at(unit->getName()).asValueMap().at("health");
            const int levelHealth = GVUtils::getIntForLevel(unit->getLevel(), health);
            // The product is cut, not rounded: a level health of 33 at 1.4 gives 46.2, so 46.
            EXPECT_EQ(unit->getMaxHealth(), static_cast<int>(levelHealth * hard.at(unit->getName())));
            // A level health of 1 would be cut back to 1 and pass the equality with no visible
            // effect; this demands a real rise.
            EXPECT_GT(unit->getMaxHealth(), levelHealth);
            ++checked;
        }
    }
    // Without this, a stage that spawned nobody would pass.
    EXPECT_GT(checked, 0);
}

}  // namespace
