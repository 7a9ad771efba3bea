// Stage records and stars, the totals the card collection reads, and the
// progress grants of the content-restore service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignFixture.h"
#include "MetaEventLog.h"
#include "game/meta/CardManager.h"

namespace campaign_test {
namespace {

// The record has no "prevStars" key, so a previous count seen after a win can't come from this
// helper. When a case starts from 3 held stars and expects prevStars 3, setLevelCompleted must
// have moved the old count there.
ValueMap record(const char* world, int stage, int stars) {
    return {{"level_world", Value(world)}, {"level_index", Value(stage)}, {"stars", Value(stars)}};
}

// Wraps the records in the "levels" list that load() reads, in the order given. The parameter is
// taken by value, so the tables of cases keep their own records.
ValueMap section(std::vector<ValueMap> records) {
    ValueVector levels;
    for (ValueMap& level : records) levels.emplace_back(level);
    return {{"levels", Value(levels)}};
}

// The stars held afterwards are those of the latest win, not the best one: 3 held and 1 won leaves
// stars 1 and prevStars 3. The star event needs a gain, while the completion event and the pending
// save come with any result, even an equal one.
TEST_F(CampaignTest, SetLevelCompletedWritesTheStarsAndAnnouncesAGain) {
    struct Case {
        const char* name;
        std::vector<ValueMap> held;
        int stars;
        int wantStars, wantPrev;
        size_t wantRecords;
        // Events are listed in the order they are sent, with the argument after a colon. The 5 is
        // the star sum after the win, 3 from stage 1 plus 2 from stage 2.
        std::vector<std::string> events;
    } cases[] = {
        {"first win of an opened stage", {record("wasteland", 2, 0), record("wasteland", 1, 3)}, 2, 2, 0, 2,
         {"new_stars_wasteland:5", "on_set_level_completed"}},
        {"no record yet", {record("wasteland", 1, 3)}, 2, 2, 0, 2,
         {"new_stars_wasteland:5", "on_set_level_completed"}},
        {"fewer stars lower the record", {record("wasteland", 2, 3)}, 1, 1, 3, 1, {"on_set_level_completed"}},
        {"the same stars gain nothing", {record("wasteland", 2, 2)}, 2, 2, 2, 1, {"on_set_level_completed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        campaign->load(section(c.held));
        // Clearing the flag after load() and starting the log after that keeps the setup out of
        // the checks. What they see then comes from setLevelCompleted alone.
        save->setSavePending(false);
        MetaEventLog log({"new_stars_wasteland", "new_stars_swamp", "on_set_level_completed"});
        campaign->setLevelCompleted("wasteland", 2, c.stars);
        EXPECT_EQ(log.events, c.events);
        EXPECT_TRUE(save->isSavePending());
        // This has to stop the test on failure. The record count tells an update in place (1 stays
        // 1) from an added record (1 becomes 2).
        ASSERT_EQ(campaign->getRecords().size(), c.wantRecords);
        EXPECT_EQ(campaign->getStageStars("wasteland", 2), c.wantStars);
        for (const GameCampaign::StageRecord& held : campaign->getRecords()) {
            // Just stage 2 is compared, because the stage 1 record of some cases isn't touched by
            // the win and isn't described by wantPrev.
            if (held.stage == 2) { EXPECT_EQ(held.prevStars, c.wantPrev); }
        }
    }
}

// Opening stage 1 twice leaves one record, and the win on stage 2 adds the second. Stage 1 holds
// no stars, so it counts as unlocked but not as completed, and stage 3 is locked because it has no
// record at all.
TEST_F(CampaignTest, OpenedStagesCountAsUnlockedButNotCompleted) {
    campaign->unlockStage("wasteland", 1);
    campaign->unlockStage("wasteland", 1);
    campaign->setLevelCompleted("wasteland", 2, 1);
    EXPECT_EQ(campaign->getRecords().size(), 2u);
    EXPECT_TRUE(campaign->isStageUnlocked("wasteland", 1));
    EXPECT_FALSE(campaign->isStageUnlocked("wasteland", 3));
    EXPECT_EQ(campaign->getCompletedStages("wasteland"), 1);
}

// A world outside the listed ones still answers for its own stars, but they stay out of the total:
// 3 for the wasteland and 2 for the swamp make 5, without the moon's 3.
TEST_F(CampaignTest, TotalsCountOnlyListedWorlds) {
    campaign->load(section({record("wasteland", 1, 3), record("swamp", 1, 2), record("moon", 1, 3)}));
    EXPECT_EQ(campaign->getWorldStars("moon"), 3);
    EXPECT_EQ(campaign->getWorldStars("wasteland"), 3);
    EXPECT_EQ(campaign->getTotalStars(), 5);
}

TEST_F(CampaignTest, NewCardsAreListedOnlyWhenTheTotalRises) {
    cards->setSettings(ValueMap{
        {"cards", Value(ValueMap{{"starred", Value(ValueMap{{"type", Value(2)}, {"stars_needed", Value(2)}})}})},
        {"pool_cards", Value(ValueVector{Value(ValueMap{{"world", Value("swamp")}, {"stage", Value(1)},
                                                        {"cards", Value(ValueVector{Value("starred")})}})})}});
    // Two stars lift the total from 0 to 2, which meets the card's "stars_needed" of 2.
    campaign->setLevelCompleted("wasteland", 1, 2);
    EXPECT_EQ(cards->getNewCards(), std::vector<std::string>{"starred"});

    cards->removeNewCard("starred");
    // The card is off the list again, so these two wins show what doesn't bring it back: an equal
    // result keeps the total at 2, and a worse one lowers it to 1.
    campaign->setLevelCompleted("wasteland", 1, 2);
    campaign->setLevelCompleted("wasteland", 1, 1);
    EXPECT_TRUE(cards->getNewCards().empty());
    // One star on another stage takes the total from 1 back to 2. That is a rise to the needed
    // count, so the card is listed a second time although it was removed before.
    campaign->setLevelCompleted("wasteland", 2, 1);
    EXPECT_EQ(cards->getNewCards(), std::vector<std::string>{"starred"});
}

// Stage numbers won with three stars, in the order they were won.
std::vector<int> wonStages(const GameCampaign* campaign, const std::string& world) {
    std::vector<int> stages;
    for (const GameCampaign::StageRecord& held : campaign->getRecords()) {
        // Requiring exactly three stars makes the helper check the size of a grant too: a stage
        // granted with one or two stars would be missing from the result.
        if (held.world == world && held.stars == 3) stages.push_back(held.stage);
    }
    return stages;
}

TEST_F(CampaignTest, CompleteHalfOfWorldGoesOutFromTheFirstStage) {
    struct Case {
        const char* name;
        // One entry per stage, the first being stage 1. The numbers given to flag() are the stages
        // it leads to, and their order decides the order of the walk.
        ValueVector flags;
        // The expected swamp stages in walk order. Seven stages give 7 / 2 = 3 wins, and a single
        // stage is still won although 1 / 2 is 0. With branches the walk goes level by level: 1,
        // then its followers 3 and 2 as listed, before 4 and 5.
        std::vector<int> won;
    } cases[] = {
        {"a chain of seven", {flag({2}), flag({3}), flag({4}), flag({5}), flag({6}), flag({7}), flag()}, {1, 2, 3}},
        {"one stage", {flag()}, {1}},
        {"branches, nearest first", {flag({3, 2}), flag({4}), flag({5}), flag(), flag(), flag()}, {1, 3, 2}},
        // Stage 3 is reached from 1 and from 2: it is listed once per route,
        // and each listing counts against the half (8 / 2 = 4).
        {"two routes to a stage", {flag({2, 3}), flag({3}), flag({4}), flag({5}), flag({6}), flag(), flag(), flag()},
         {1, 2, 3}},
        // 3 leads back to 1: the walk ends all the same.
        {"a cycle", {flag({2}), flag({3}), flag({1}), flag(), flag(), flag()}, {1, 2, 3}},
        {"a debug stage ends its branch", {flag({2}), flag({3}, {{"debug", Value(true)}}), flag(), flag(), flag()},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        worlds->setWorldsConfig({world("wasteland", {flag({2}), flag()}), world("swamp", c.flags)});
        // The campaign object is shared by the cases, so the records of the case before must go
        // first. Otherwise its wins would show up in the lists compared below.
        campaign->load({});
        campaign->completeHalfOfWorld("swamp");
        // The world before the named one is completed in full, not by half: both of its two stages
        // are won in every case.
        EXPECT_EQ(wonStages(campaign, "wasteland"), (std::vector<int>{1, 2}));
        EXPECT_EQ(wonStages(campaign, "swamp"), c.won);
    }
}

TEST_F(CampaignTest, CompleteWorldsUpToWinsEveryStageOfTheWorldsBefore) {
    worlds->setWorldsConfig({world("wasteland", {flag(), flag({}, {{"debug", Value(true)}}), flag()}),
                             world("swamp", {flag()}), world("order", {flag()})});
    campaign->completeWorldsUpTo("swamp");
    // Stage 2 carries the debug flag and is passed over without ending the grant, so stage 3 is
    // still won. No stage leads to another here, so this grant doesn't depend on the links as the
    // half-world walk does.
    EXPECT_EQ(wonStages(campaign, "wasteland"), (std::vector<int>{1, 3}));
    // The named world gets wins as well. It has a single stage here, so this doesn't tell how many
    // stages of a longer one would be won.
    EXPECT_EQ(wonStages(campaign, "swamp"), std::vector<int>{1});
    EXPECT_TRUE(wonStages(campaign, "order").empty());

    campaign->load({});
    // The configured worlds don't include the moon. An unknown name must grant nothing, rather
    // than run through the whole list and win all the worlds.
    campaign->completeWorldsUpTo("moon");
    campaign->completeHalfOfWorld("moon");
    EXPECT_TRUE(campaign->getRecords().empty());
}

TEST_F(CampaignTest, SavedRecordsComeBackAndDamagedOnesAreLeftOut) {
    campaign->setLevelCompleted("wasteland", 1, 3);
    campaign->setLevelCompleted("wasteland", 1, 2);
    const ValueMap saved = campaign->save();
    // Emptying the campaign before loading makes sure the record compared below comes from the
    // saved section and not from what was still held.
    campaign->load({});
    campaign->load(saved);
    ASSERT_EQ(campaign->getRecords().size(), 1u);
    // The wins were 3 stars and then 2, so the previous count is 3. It has to survive the save,
    // and comparing the whole section again shows that nothing else is lost or added on the way.
    EXPECT_EQ(campaign->getRecords()[0].prevStars, 3);
    EXPECT_EQ(campaign->save(), saved);

    // Records saved without "prevStars" read 0; entries that are no
    // records are dropped, and a "levels" that is no list holds none.
    campaign->load(section({record("swamp", 2, 1)}));
    EXPECT_EQ(campaign->getRecords()[0].prevStars, 0);
    campaign->load({{"levels", Value(ValueVector{Value("junk"), Value(record("swamp", 1, 2))})}});
    EXPECT_EQ(campaign->getRecords().size(), 1u);
    campaign->load({{"levels", Value("junk")}});
    EXPECT_TRUE(campaign->getRecords().empty());
}

TEST_F(CampaignTest, ANewGameForgetsEveryStage) {
    campaign->setLevelCompleted("wasteland", 1, 3);
    // The log starts after the win, so the one event it holds is the one sent by reset().
    MetaEventLog log({"on_stars_change"});
    campaign->reset();
    EXPECT_TRUE(campaign->getRecords().empty());
    EXPECT_EQ(log.events, std::vector<std::string>{"on_stars_change"});
}

}  // namespace
}  // namespace campaign_test
