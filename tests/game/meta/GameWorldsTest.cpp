// Which worlds are unlocked, the stage flags of a world's map, and the
// worlds' slot section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignFixture.h"
#include "game/meta/GameRewards.h"

namespace campaign_test {
namespace {

using Keys = std::vector<std::string>;

// In the fixture's worlds the sixth wasteland stage names the swamp. Having that stage open is not
// enough; a win with a single star is.
TEST_F(CampaignTest, OnlyWinningTheStageThatNamesAWorldUnlocksIt) {
    EXPECT_EQ(worlds->getUnlockedWorlds(), Keys{"wasteland"});
    EXPECT_FALSE(worlds->isWorldUnlocked("swamp"));

    campaign->unlockStage("wasteland", 6);
    EXPECT_FALSE(worlds->isWorldUnlocked("swamp"));
    campaign->setLevelCompleted("wasteland", 6, 1);
    EXPECT_EQ(worlds->getUnlockedWorlds(), (Keys{"wasteland", "swamp"}));
}

// The list holds the first world, then one entry for each won stage that names a world, in map
// order: swamp, swamp, wasteland. Repeats are kept on purpose of the count, as the reward tier is
// read from the length; dropping them would lower it from 4 to 2.
TEST_F(CampaignTest, AWorldNamedByTwoWonStagesIsListedForEach) {
    worlds->setWorldsConfig({world("wasteland", {flag({}, {{"unlock_world", Value("swamp")}}),
                                                 flag({}, {{"unlock_world", Value("swamp")}})}),
                             world("swamp", {flag({}, {{"unlock_world", Value("wasteland")}})})});
    campaign->setLevelCompleted("wasteland", 1, 3);
    campaign->setLevelCompleted("wasteland", 2, 3);
    campaign->setLevelCompleted("swamp", 1, 3);
    EXPECT_EQ(worlds->getUnlockedWorlds(), (Keys{"wasteland", "swamp", "swamp", "wasteland"}));
    EXPECT_EQ(GameRewards::getInstance()->getRewardTier(), 4) << "the tier is the list's length";
}

// Stage numbers are places in the flag list, debug flags included. Four flags with one debug flag
// make 3 stages and 3 x 3 = 9 stars, yet the last stage is still number 4.
TEST_F(CampaignTest, ADebugFlagKeepsItsPlaceButIsNoStage) {
    const Value debug = flag({}, {{"debug", Value(true)}, {"stage_number", Value(30)}});
    worlds->setWorldsConfig({world("wasteland", {flag(), flag(), debug,
                                                 flag({}, {{"unlock_world", Value("swamp")}})}),
                             world("swamp", {flag()})});
    EXPECT_EQ(worlds->getStageCount("wasteland"), 3);
    EXPECT_EQ(worlds->getMaxStars("wasteland"), 9);
    EXPECT_EQ(worlds->getStageFlag("wasteland", 3).at("stage_number").asInt(), 30);
    EXPECT_EQ(worlds->getStageFlag("wasteland", 4).at("unlock_world").asString(), "swamp");
    campaign->setLevelCompleted("wasteland", 4, 2);
    EXPECT_TRUE(worlds->isWorldUnlocked("swamp"));
}

TEST_F(CampaignTest, LookupsOutsideTheWorldsAnswerEmpty) {
    EXPECT_EQ(worlds->getWorldNumber("swamp"), 2);
    // Stages count from 1 and wasteland has six, so 0 and 7 lie just outside on either side; the
    // third pair names an unknown world.
    for (const auto& [key, stage] : {std::pair{"wasteland", 0}, {"wasteland", 7}, {"moon", 1}}) {
        SCOPED_TRACE(std::string(key) + " " + std::to_string(stage));
        EXPECT_TRUE(worlds->getStageFlag(key, stage).empty());
    }
    EXPECT_TRUE(worlds->getWorldData("moon").empty());
    EXPECT_EQ(worlds->getStageCount("moon"), 0);
    EXPECT_EQ(worlds->getWorldNumber("moon"), 0);
    worlds->markNewWorld("moon", 1);
    EXPECT_EQ(worlds->getNewWorld(), "");
}

TEST_F(CampaignTest, OnlyAStageThatNamesAWorldMarksItNew) {
    worlds->markNewWorld("wasteland", 5);
    EXPECT_EQ(worlds->getNewWorld(), "");
    // Cleared first, so that the pending save seen below can only come from markNewWorld().
    save->setSavePending(false);
    worlds->markNewWorld("wasteland", 6);
    EXPECT_EQ(worlds->getNewWorld(), "swamp");
    EXPECT_TRUE(save->isSavePending());
}

TEST_F(CampaignTest, TheSelectedAndNewWorldsAreSaved) {
    EXPECT_EQ(worlds->getSelectedWorld(), "wasteland");
    worlds->setSelectedWorld("swamp");
    worlds->setNewWorld("swamp");
    const engine::ValueMap saved = worlds->save();
    // The reset wipes both values, so what is read after load() must come from the saved section.
    worlds->reset();
    EXPECT_EQ(worlds->getSelectedWorld(), "wasteland");
    EXPECT_EQ(worlds->getNewWorld(), "");
    worlds->load(saved);
    EXPECT_EQ(worlds->getSelectedWorldData().at("key").asString(), "swamp");
    EXPECT_EQ(worlds->getNewWorld(), "swamp");
    // Loading replaces the whole state: a section without a new world clears the one loaded just
    // before.
    worlds->load({{"world_selected", Value("swamp")}});
    EXPECT_EQ(worlds->getNewWorld(), "");
    // A section naming no world selects the first rather than none.
    worlds->load({{"new_world", Value("swamp")}});
    EXPECT_EQ(worlds->getSelectedWorld(), "wasteland");
}

}  // namespace
}  // namespace campaign_test
