/*
 * Checks what a stage's reward preview promises for each number of stars already won, and for
 * stages that have no rewards. The fixture loads one configured world into GameWorlds; each case
 * then replaces GameCampaign's progress before asking for the preview. Both are singletons, so the
 * fixture empties them again after each test.
 */
#include <gtest/gtest.h>

#include "game/meta/GameCampaign.h"
#include "game/meta/GameWorlds.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// One world whose first stage pays XP, extra XP and plutonium, with three
// chests; the stars won on it are set by each case.
class GameCampaignPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ValueMap prizes{{"xp", Value(90)},
                              {"extra_xp", Value(30)},
                              {"plutonium", Value(10)},
                              {"prize_factor_xp", Value(0.5f)},
                              {"prize_factor_plutonium", Value(0.2f)}};
        const ValueMap entry{{"prizes", Value(prizes)},
                             {"chests", Value(ValueVector{Value("wood"), Value("iron"), Value("gold")})}};
        // The list has a single entry, which serves stage 1: stages count from 1, list positions
        // from 0.
        GameWorlds::getInstance()->setWorldsConfig(
            {Value(ValueMap{{"key", Value("wasteland")}, {"level_rewards", Value(ValueVector{Value(entry)})}})});
        GameCampaign::getInstance()->load({});
    }
    void TearDown() override {
        GameWorlds::getInstance()->setWorldsConfig({});
        GameCampaign::getInstance()->load({});
    }
    // Loading replaces all progress, so cases do not add up. With 0 stars the stage has a record
    // but counts as not yet won.
    static void setStars(int stars) {
        GameCampaign::getInstance()->load({{"levels", Value(ValueVector{Value(ValueMap{
            {"level_world", Value("wasteland")}, {"level_index", Value(1)}, {"stars", Value(stars)}})})}});
    }
};

TEST_F(GameCampaignPreviewTest, EachStarWonMovesThePrizeTowardsTheReplayFactor) {
    struct Case {
        int stars;
        float xp, extra, plutonium;
        size_t chests;
    };
    // XP: f + (3 - m)(1 - f)/3 of the prize; plutonium in full only before
    // the first star.
    const Case cases[] = {{0, 90, 30, 10, 3}, {1, 75, 25, 2, 2}, {2, 60, 20, 2, 1}, {3, 45, 15, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        setStars(c.stars);
        // With one star and a factor of 0.5, XP is 90 * (0.5 + 2 * 0.5 / 3) = 75. Plutonium drops
        // straight to 10 * 0.2 = 2, and each star won removes one chest.
        const ValueMap preview = GameCampaign::getInstance()->getStageRewardsPreview("wasteland", 1);
        EXPECT_NEAR(preview.at("xp").asFloat(), c.xp, 1e-3);
        EXPECT_NEAR(preview.at("extra_xp").asFloat(), c.extra, 1e-3);
        EXPECT_NEAR(preview.at("plutonium").asFloat(), c.plutonium, 1e-3);
        EXPECT_EQ(preview.at("chests").asValueVector().size(), c.chests);
        EXPECT_EQ(preview.count("coins"), 0u) << "no coins in the prizes";
    }
}

TEST_F(GameCampaignPreviewTest, AStageWithoutAnEntryPreviewsNothing) {
    // One stage past the list, one below the first, and one in an unknown world.
    for (const auto& [world, stage] : {std::pair<const char*, int>{"wasteland", 2}, {"wasteland", 0}, {"swamp", 1}}) {
        SCOPED_TRACE(std::string(world) + " " + std::to_string(stage));
        const ValueMap preview = GameCampaign::getInstance()->getStageRewardsPreview(world, stage);
        // Comparing the whole map also rules out stray keys, such as prizes of zero.
        EXPECT_EQ(Value(preview), Value(ValueMap{{"chests", Value(ValueVector())}}));
    }
}

}  // namespace
