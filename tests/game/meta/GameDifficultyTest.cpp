// The difficulty's multipliers, their easing after repeated losses, the
// increase-popup counters and the slot section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignFixture.h"
#include "MetaEventLog.h"
#include "game/meta/GameDifficulty.h"

namespace campaign_test {
namespace {

// Builds a complete entry with all four levels. An entry that names just some of them is written
// out by hand, to test the fallback for the missing ones.
ValueMap levels(float easy, float normal, float hard, float impossible) {
    return {{"EASY", Value(easy)}, {"NORMAL", Value(normal)}, {"HARD", Value(hard)}, {"IMPOSSIBLE", Value(impossible)}};
}

// Health 0.5 / 1 / 2 / 3 by default, 4 at HARD in the swamp, 8 at HARD for
// the brute; the scout's own entry has EASY only. Easing starts at the
// third loss and reaches the lower level over four losses.
ValueMap settings() {
    return {
        {"health_modifier",
         Value(ValueMap{{"defaults", Value(levels(0.5f, 1.0f, 2.0f, 3.0f))},
                        {"terrains", Value(ValueMap{{"swamp", Value(ValueMap{{"HARD", Value(4.0f)}})}})},
                        {"enemies", Value(ValueMap{{"brute", Value(ValueMap{{"HARD", Value(8.0f)}})},
                                                   {"scout", Value(ValueMap{{"EASY", Value(0.1f)}})}})}})},
        {"damage_modifier", Value(ValueMap{{"defaults", Value(levels(2.0f, 1.0f, 0.5f, 0.25f))}})},
        {"dynamic_difficulty",
         Value(ValueMap{{"use_interpolation", Value(true)},
                        {"difficulty_interpolation_levels", Value(4)},
                        {"losses_first_threshold", Value(3)},
                        {"losses_second_threshold", Value(5)},
                        {"first_threshold_lerp_value", Value(0.5f)},
                        {"second_threshold_lerp_value", Value(1.0f)},
                        {"adjust_if_already_win", Value(false)},
                        {"dynamic_difficulty_wasteland_minimum_stage", Value(3)},
                        {"popup_increase_wasteland_minimum_stage", Value(3)},
                        {"increase_popup", Value(ValueMap{{"stages_to_complete", Value(2)},
                                                          {"reset_counter_after_missed_stars", Value(4)}})}})},
    };
}

// The difficulty manager is a shared instance, so the fixture swaps in its own rules and puts the
// old ones back afterwards. Both times reset() follows setSettings(), which leaves no losses or
// counters from one test to the next.
class DifficultyTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        saved = difficulty->getSettings();
        difficulty->setSettings(settings());
        difficulty->reset();
    }
    void TearDown() override {
        difficulty->setSettings(saved);
        difficulty->reset();
        // One test installs a query that captures a local variable by reference. It has to be
        // removed here, since a later call would read a variable that no longer exists.
        GameDifficulty::setRevealingWorldQuery(nullptr);
        CampaignTest::TearDown();
    }
    // The level chosen, with the dynamic difficulty on as the player set it.
    void play(int32_t level) {
        difficulty->setDifficulty(level);
        // setDifficulty may change the switch by itself until the player has used it. Turning it
        // off and then on makes the last call a real change whatever state it was in, and leaves
        // it on.
        difficulty->setDynamicDifficulty(false);
        difficulty->setDynamicDifficulty(true);
    }
    // Challenge 0 stands for the stage itself; other numbers count the losses of a challenge on
    // that stage separately.
    void lose(const std::string& world, int stage, int times, int challenge = 0) {
        for (int i = 0; i < times; ++i) difficulty->recordStageResult(world, stage, challenge, false);
    }

    GameDifficulty* difficulty = GameDifficulty::getInstance();
    ValueMap saved;
};

// The search goes from the most specific entry to the most general, level by level. At HARD in the
// swamp the brute has its own 8, the scout falls back to the swamp's 4, and in the order world,
// which has no entry, it gets the default 2.
TEST_F(DifficultyTest, AUnitsEntryComesBeforeTheWorldsAndTheDefaults) {
    play(GameDifficulty::HARD);
    EXPECT_FLOAT_EQ(difficulty->getBaseHealthModifier("swamp", "brute"), 8.0f);
    // The scout's entry has no HARD: the world's, then the default.
    EXPECT_FLOAT_EQ(difficulty->getBaseHealthModifier("swamp", "scout"), 4.0f);
    EXPECT_FLOAT_EQ(difficulty->getBaseHealthModifier("order", "scout"), 2.0f);
    EXPECT_FLOAT_EQ(difficulty->getBaseDamageModifier("swamp"), 0.5f);
}

// HARD's health 2 and damage 0.5 blend toward NORMAL's 1 and 1: a quarter
// more with each loss from the third, past NORMAL's value as the losses go
// on, until the health rests at a tenth of NORMAL's. Without interpolation
// the fixed factors apply from each threshold.
TEST_F(DifficultyTest, LossesEaseTowardTheLowerLevelAndBeyond) {
    play(GameDifficulty::HARD);
    struct Case {
        bool interpolate;
        int losses;
        float health, damage;
    } cases[] = {
        {true, 2, 2.0f, 0.5f},   {true, 3, 1.75f, 0.625f}, {true, 6, 1.0f, 1.0f},
        {true, 8, 0.5f, 1.25f},  {true, 12, 0.1f, 1.75f},  {false, 3, 1.5f, 0.75f},
        {false, 4, 1.5f, 0.75f}, {false, 5, 1.0f, 1.0f},   {false, 9, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.losses << (c.interpolate ? " interpolated" : " fixed"));
        // Each case starts from a new copy of the rules and changes one key, so the interpolation
        // setting of one case can't carry over to the next.
        ValueMap rules = settings();
        rules["dynamic_difficulty"].asValueMap()["use_interpolation"] = Value(c.interpolate);
        difficulty->setSettings(rules);
        // Recording a win sets the loss count back to 0, so the count is exactly c.losses. This
        // win isn't a campaign record, so the stage doesn't become one already won, which would
        // stop the easing.
        difficulty->recordStageResult("order", 4, 0, true);
        lose("order", 4, c.losses);
        // Three losses give (3 - 2) / 4 = 0.25, so health is 2 - 0.25 = 1.75 and damage 0.5 +
        // 0.125 = 0.625. Twelve give 2.5: health would be -0.5 and is held at 0.1, while damage
        // goes on to 1.75. With fixed factors, three losses use 0.5 and five use 1.
        EXPECT_FLOAT_EQ(difficulty->getHealthModifier("order", "grunt", 4, 0), c.health);
        EXPECT_FLOAT_EQ(difficulty->getDamageModifier("order", 4, 0), c.damage);
    }
}

// Six losses are enough for a full blend, so an eased HARD shows NORMAL's health of 1 and an
// untouched level shows its own default. The wasteland stages 2 and 3 lie on either side of the
// configured minimum of 3.
TEST_F(DifficultyTest, SomeLevelsAndStagesAreNeverEased) {
    struct Case {
        const char* name;
        int32_t level;
        bool dynamic;
        const char* world;
        int stage;
        float health;
    } cases[] = {
        {"EASY", GameDifficulty::EASY, true, "order", 4, 0.5f},
        {"IMPOSSIBLE", GameDifficulty::IMPOSSIBLE, true, "order", 4, 3.0f},
        {"the switch off", GameDifficulty::HARD, false, "order", 4, 2.0f},
        {"an early wasteland stage", GameDifficulty::HARD, true, "wasteland", 2, 2.0f},
        {"a later wasteland stage", GameDifficulty::HARD, true, "wasteland", 3, 1.0f},
        {"a stage already won", GameDifficulty::HARD, true, "order", 5, 2.0f},
    };
    // One star in the campaign makes the stage count as won. With "adjust_if_already_win" off, its
    // losses no longer ease anything.
    campaign->setLevelCompleted("order", 5, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.level);
        // Comes after play(), which always leaves the switch on.
        difficulty->setDynamicDifficulty(c.dynamic);
        lose(c.world, c.stage, 6);
        EXPECT_FLOAT_EQ(difficulty->getHealthModifier(c.world, "grunt", c.stage, 0), c.health);
    }
}

// A win clears the losses of its stage. For challenges a stage holds the count of one at a time,
// so a loss in another challenge starts over at 1, while the stage's own count runs on beside it.
TEST_F(DifficultyTest, AResultResetsOrCountsTheLossesOfItsStageOrChallenge) {
    lose("swamp", 2, 2);
    EXPECT_EQ(difficulty->getLossCount("swamp", 2, 0), 2);
    difficulty->recordStageResult("swamp", 2, 0, true);
    EXPECT_EQ(difficulty->getLossCount("swamp", 2, 0), 0);

    lose("swamp", 2, 2);
    lose("swamp", 2, 1, 1);
    lose("swamp", 2, 1, 2);
    // Challenge 2's loss dropped challenge 1's count, not the stage's.
    EXPECT_EQ(difficulty->getLossCount("swamp", 2, 1), 0);
    EXPECT_EQ(difficulty->getLossCount("swamp", 2, 2), 1);
    EXPECT_EQ(difficulty->getLossCount("swamp", 2, 0), 2);
    // A world with no recorded losses answers 0.
    EXPECT_EQ(difficulty->getLossCount("moon", 2, 0), 0);
}

TEST_F(DifficultyTest, ChangingTheLevelStartsItsRecordsAfresh) {
    lose("swamp", 1, 3);
    difficulty->recordIncreasePopupResult(true, 1, "swamp", 1);
    MetaEventLog log({"on_difficulty_change"});
    // The level is NORMAL already after the reset in SetUp. Choosing it again must send no event
    // and keep the three losses.
    difficulty->setDifficulty(GameDifficulty::NORMAL);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(difficulty->getLossCount("swamp", 1, 0), 3);

    difficulty->setDifficulty(GameDifficulty::HARD);
    EXPECT_EQ(log.events, std::vector<std::string>{"on_difficulty_change"});
    // A real change of level clears both the losses and the popup wins, because they were
    // collected at another strength of enemy.
    EXPECT_EQ(difficulty->getLossCount("swamp", 1, 0), 0);
    EXPECT_EQ(difficulty->getIncreasePopupWins(), 0);
    // Until the player uses the switch, HARD turns it off and NORMAL on.
    EXPECT_FALSE(difficulty->isDynamicDifficultyEnabled());
    difficulty->setDifficulty(GameDifficulty::NORMAL);
    EXPECT_TRUE(difficulty->isDynamicDifficultyEnabled());
    // From here on the switch counts as set by the player, so going to HARD and back to NORMAL no
    // longer turns it on.
    difficulty->setDynamicDifficulty(false);
    difficulty->setDifficulty(GameDifficulty::HARD);
    difficulty->setDifficulty(GameDifficulty::NORMAL);
    EXPECT_FALSE(difficulty->isDynamicDifficultyEnabled());
}

TEST_F(DifficultyTest, MissedStarsClearThePopupCounters) {
    // Stage 2 lies below the wasteland's popup minimum of 3, so this win isn't counted, although
    // no star was missed.
    difficulty->recordIncreasePopupResult(true, 0, "wasteland", 2);
    EXPECT_EQ(difficulty->getIncreasePopupWins(), 0);
    difficulty->recordIncreasePopupResult(true, 1, "swamp", 1);
    EXPECT_EQ(difficulty->getIncreasePopupWins(), 1);
    EXPECT_EQ(difficulty->getIncreasePopupMissedStars(), 1);
    // This win misses the reset count: it leaves no win counted.
    difficulty->recordIncreasePopupResult(true, 3, "swamp", 2);
    // 1 + 3 missed stars make 4, which reaches "reset_counter_after_missed_stars". Both counters
    // go to 0, including the win that had just been played.
    EXPECT_EQ(difficulty->getIncreasePopupWins(), 0);
    EXPECT_EQ(difficulty->getIncreasePopupMissedStars(), 0);
}

TEST_F(DifficultyTest, ThePopupWaitsForWinsAndForTheMap) {
    difficulty->recordIncreasePopupResult(true, 0, "swamp", 1);
    EXPECT_FALSE(difficulty->shouldShowIncreasePopup());
    // The second win meets "stages_to_complete", which is 2, and the popup is due.
    difficulty->recordIncreasePopupResult(true, 0, "swamp", 2);
    EXPECT_TRUE(difficulty->shouldShowIncreasePopup());

    bool revealing = true;
    // The lambda reads the local variable through a reference, so changing it below changes the
    // answer without installing a new query.
    GameDifficulty::setRevealingWorldQuery([&revealing] { return revealing; });
    EXPECT_FALSE(difficulty->shouldShowIncreasePopup());
    revealing = false;
    // A new world waiting on the map holds the popup back by itself, even when the query answers
    // no.
    worlds->setNewWorld("swamp");
    EXPECT_FALSE(difficulty->shouldShowIncreasePopup());
    worlds->setNewWorld("");

    play(GameDifficulty::HARD);
    // Loading the two wins directly fulfils the counter at HARD, so the refusal that follows must
    // have another reason: stage 20 of the order world hasn't been won yet.
    difficulty->load(ValueMap{{"difficulty", Value(2)}, {"increase_difficulty_popup_wins", Value(2)}});
    EXPECT_FALSE(difficulty->shouldShowIncreasePopup());
    campaign->setLevelCompleted("order", 20, 1);
    EXPECT_TRUE(difficulty->shouldShowIncreasePopup());
    // Same two wins and same stage won, but at level 3 the popup isn't offered.
    difficulty->load(ValueMap{{"difficulty", Value(3)}, {"increase_difficulty_popup_wins", Value(2)}});
    EXPECT_FALSE(difficulty->shouldShowIncreasePopup());
    difficulty->resetIncreasePopupCounters();
    EXPECT_EQ(difficulty->getIncreasePopupWins(), 0);
}

// An unknown number becomes NORMAL and a missing one EASY. The cases run on the same object, so
// they also show that the level held before isn't kept: 7 gives NORMAL although HARD was loaded
// just before.
TEST_F(DifficultyTest, LoadingKeepsALevelItKnows) {
    struct Case {
        const char* name;
        ValueMap section;
        int32_t level;
    } cases[] = {
        {"HARD", {{"difficulty", Value(2)}}, GameDifficulty::HARD},
        {"7", {{"difficulty", Value(7)}}, GameDifficulty::NORMAL},
        {"-1", {{"difficulty", Value(-1)}}, GameDifficulty::NORMAL},
        {"no level", {}, GameDifficulty::EASY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        difficulty->load(c.section);
        EXPECT_EQ(difficulty->getDifficulty(), c.level);
    }

    play(GameDifficulty::HARD);
    lose("swamp", 1, 2);
    // This local is the slot section; it hides the fixture's member of the same name, which holds
    // the settings for TearDown. The reset that follows makes sure the comparison sees loaded
    // values.
    const ValueMap saved = difficulty->save();
    difficulty->reset();
    difficulty->load(saved);
    EXPECT_EQ(difficulty->save(), saved);
    // Damaged loss records leave the ones held.
    difficulty->load({{"difficulty", Value(2)}, {"dynamic_difficulty_losses", Value("junk")}});
    // The two losses come from the section loaded before. A string in place of the loss records
    // must neither clear them nor stop the rest of the load, and the switch is still on.
    EXPECT_EQ(difficulty->getLossCount("swamp", 1, 0), 2);
    EXPECT_TRUE(difficulty->isDynamicDifficultyEnabled());
}

}  // namespace
}  // namespace campaign_test
