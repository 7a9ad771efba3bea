// When a card unlocks, what the screens show of a locked one, and the list
// that announces newly unlocked cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignFixture.h"
#include "game/meta/CardManager.h"

namespace campaign_test {
namespace {

// The conditions come in by value, so a caller's literal map is extended without touching anything
// shared. The type is written last and wins over one passed in.
ValueMap tactic(ValueMap conditions) {
    conditions["type"] = 2;
    return conditions;
}

ValueMap cardSettings() {
    const ValueMap definitions{
        {"starred", Value(tactic({{"stars_needed", Value(30)}}))},
        {"swampy", Value(tactic({{"world_needed", Value("swamp")}}))},
        {"ordered", Value(tactic({{"world_needed", Value("order")}, {"stage_needed", Value(4)}}))},
        {"staged", Value(tactic({{"world_needed", Value("wasteland")}, {"stage_needed", Value(3)}}))},
        {"decked", Value(tactic({{"world_needed", Value("wasteland")}, {"stage_needed", Value(2)}}))},
        {"bought", Value(tactic({}))},
        {"won", Value(tactic({{"can_be_winned", Value(true)}, {"stars_needed", Value(99)}}))},
    };
    // The pool is built from the definitions themselves, so a card added above enters it without a
    // second edit. It sits on stage 1 of the wasteland, apart from the stages the cards wait for.
    ValueVector pool;
    for (const auto& [name, definition] : definitions) pool.emplace_back(name);
    return {{"cards", Value(definitions)},
            {"deck", Value(ValueVector{Value("decked")})},
            {"pool_cards", Value(ValueVector{Value(ValueMap{{"world", Value("wasteland")},
                                                            {"stage", Value(1)},
                                                            {"cards", Value(pool)}})})}};
}

class CardUnlockTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // Stage 3 of the wasteland shows the number 7 on the map.
        ValueVector flags;
        // A displayed number that differs from the stage index keeps the two apart: "staged" must
        // report stage_needed 3 but level_number 7. With equal numbers a mix-up would pass.
        for (int stage = 1; stage <= 6; ++stage) flags.push_back(flag({}, {{"stage_number", Value(stage == 3 ? 7 : stage)}}));
        // The order world has no flags, and its card still expects level_number 1 for stage 4. It
        // also expects world_number "4" from third place in this list, so that number is not the
        // list position.
        worlds->setWorldsConfig({world("wasteland", flags), world("swamp", {flag(), flag()}), world("order", {})});
        cards->setSettings(cardSettings());
        cards->load({{"cards", Value(ValueMap{{"bought", Value(ValueMap{{"purchased", Value(1)}})},
                                              {"won", Value(ValueMap{{"winned", Value(true)}})}})}});
    }
    // 29 stars, none of them on wasteland 2 or 3 or on order 4.
    void earn29Stars() {
        // Four stages at 3 stars make 12, and stages 5 to 21 are 17 stages at 1 star, which gives
        // 29: one short of the 30 that "starred" needs.
        for (int stage : {1, 4, 5, 6}) campaign->setLevelCompleted("wasteland", stage, 3);
        for (int stage = 5; stage <= 21; ++stage) campaign->setLevelCompleted("order", stage, 1);
        // A failed ASSERT returns only from this helper; the calling test would carry on with the
        // wrong star count.
        ASSERT_EQ(campaign->getTotalStars(), 29);
    }
};

TEST_F(CardUnlockTest, UnlockInfoTellsWhatEachLockedCardWaitsFor) {
    earn29Stars();
    // The states this table pins: 1 is unlocked, 3 waits for a stage, 4 for stars, 5 for a world
    // without a named stage, which is reported as stage 1. State 0 covers the deck card and the
    // epic one, 2 a name without a definition. "won" is unlocked although its 99 stars are far
    // off.
    struct Case {
        const char* card;
        ValueMap info;
        bool unlocked;
    } cases[] = {
        {"starred", {{"state", Value(4)}, {"stars", Value(30)}}, false},
        {"swampy",
         {{"state", Value(5)}, {"world", Value("swamp")}, {"stage_needed", Value(1)},
          {"level_number", Value(1)}, {"world_number", Value("2")}},
         false},
        {"ordered",
         {{"state", Value(3)}, {"world", Value("order")}, {"stage_needed", Value(4)},
          {"level_number", Value(1)}, {"world_number", Value("4")}},
         false},
        {"staged",
         {{"state", Value(3)}, {"world", Value("wasteland")}, {"stage_needed", Value(3)},
          {"level_number", Value(7)}, {"world_number", Value("1")}},
         false},
        // In the deck whatever its stage says.
        {"decked", {{"state", Value(0)}}, false},
        {"card_epic_mad_marc", {{"state", Value(0)}}, false},
        {"bought", {{"state", Value(1)}}, true},
        {"won", {{"state", Value(1)}}, true},
        {"undefined", {{"state", Value(2)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Whole maps are compared, so a surplus key fails as much as a missing one.
        EXPECT_EQ(cards->getUnlockInfo(c.card), c.info);
        EXPECT_EQ(cards->isCardUnlocked(c.card), c.unlocked);
    }

    // The thirtieth star comes from order 22 rather than order 4, so the condition of "ordered"
    // stays unmet. The wasteland stage then satisfies "staged" by itself.
    campaign->setLevelCompleted("order", 22, 1);
    campaign->setLevelCompleted("wasteland", 3, 1);
    for (const char* card : {"starred", "staged"}) {
        SCOPED_TRACE(card);
        EXPECT_EQ(cards->getUnlockInfo(card), (ValueMap{{"state", Value(1)}}));
        EXPECT_TRUE(cards->isCardUnlocked(card));
    }
}

TEST_F(CardUnlockTest, NewlyUnlockedCardsAreListedOnce) {
    cards->updateNewCards();
    // Bought cards have no condition; a won card is announced by its win.
    EXPECT_EQ(cards->getNewCards(), std::vector<std::string>{"won"});

    campaign->setLevelCompleted("swamp", 1, 1);
    // The second update finds "swampy" unlocked but already listed and must not append it again.
    // The order of the list is the order of the announcements, with "won" still in front.
    cards->updateNewCards();
    cards->updateNewCards();
    EXPECT_EQ(cards->getNewCards(), (std::vector<std::string>{"won", "swampy"}));
    EXPECT_TRUE(cards->isNewCard("swampy"));

    // A card granted outright is listed again, whatever the list holds; one
    // removal takes every mention. A nameless grant lists nothing.
    cards->addNewCard("swampy");
    cards->addNewCard("");
    EXPECT_EQ(cards->getNewCards(), (std::vector<std::string>{"won", "swampy", "swampy"}));
    cards->removeNewCard("swampy");
    EXPECT_FALSE(cards->isNewCard("swampy"));
    EXPECT_EQ(cards->getNewCards(), std::vector<std::string>{"won"});
}

}  // namespace
}  // namespace campaign_test
