// Opening chests and granting reward lists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Log.h"

namespace rewards_test {
namespace {

// "box": tier 1 fixed coins, plutonium and 80 archer copies, tier 2 only
// coins. "pull": five cards drawn by rarity.
ValueMap chestSettings() {
    // Equal ends make the coins a fixed 10, so the sums in the tests need no seed.
    const ValueMap firstTier{{"coins", Value(ValueMap{{"min", Value(10)}, {"max", Value(10)}})},
                             {"plutonium", Value(3)},
                             {"cards", Value(ValueMap{{"type", Value("archer")}, {"amount", Value(80)}})}};
    const ValueMap chances{{"common", Value(0.5f)}, {"rare", Value(0.5f)}};
    return {{"chests_increment_level_default", Value(1)},
            {"chests", Value(ValueMap{
                           {"box", Value(ValueMap{{"chances", Value(chances)},
                                                  {"tiers", Value(ValueVector{Value(firstTier),
                                                                              Value(ValueMap{{"coins", Value(99)}})})}})},
                           {"pull", Value(ValueMap{{"chances", Value(chances)},
                                                   {"tiers", Value(ValueVector{Value(ValueMap{
                                                       {"random_pull", Value(ValueMap{{"total_cards", Value(5)}})}})})}})},
                       })}};
}

// The chests are installed after the base SetUp, and the tests combine three things: what
// openChest or grantRewards answers, the balances in currencies, and the copies and levels in
// cards. Checking the answer alone would miss a reward that is reported but not paid.
class GameRewardsTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        rewards->setSettings(chestSettings());
    }
    // Wins the wasteland's last stage, which unlocks the second world.
    void unlockSecondWorld() { GameCampaign::getInstance()->setLevelCompleted("wasteland", 6, 3); }
};

TEST_F(GameRewardsTest, ATierBelowOneOpensTheRewardTierAndCountsConvertedCopies) {
    struct Case {
        const char* name;
        // Zero asks for the default tier, which follows the unlocked worlds: one world opens tier
        // 1 and two worlds open tier 2. A number past the end, such as 5 of 2, is held to the last
        // tier.
        int tier;
        bool twoWorlds;
        int coins;          // of the tier record
        // The two lists overlap when the tier is left to default: 80 copies are listed although 30
        // of them were paid in coins. With an explicit tier the converted copies are taken off,
        // leaving 50 and 30.
        int cards, gold;    // archer copies listed; -1: no list
    } cases[] = {
        // The archer needs 50 more copies: 30 of the 80 become 60 coins.
        {"tier 1", 1, false, 10, 50, 30},
        {"default tier, one world", 0, false, 10, 80, 30},
        {"default tier, two worlds", 0, true, 99, -1, -1},
        {"a tier past the list takes the last", 5, false, 99, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Worlds unlocked by one row would carry over to the next and change its default tier, so
        // progress is emptied before the unlock.
        GameCampaign::getInstance()->load({});
        if (c.twoWorlds) unlockSecondWorld();
        // The previous row may have raised the archer to level 3, where all 80 copies would turn
        // into coins. Putting it back to level 2 with 150 copies restores the 50 missing ones.
        own("archer", 2, 150);
        // The balance starts from zero, so the totals below hold this chest's payment alone.
        currencies->load({});
        const ValueMap result = rewards->openChest("box", c.tier);
        EXPECT_EQ(result.at("chest_type").asString(), "box");
        EXPECT_EQ(result.at("coins").asInt(), c.coins);
        // The second tier holds only coins. The card lists must then be absent, not empty, and the
        // balance equals the tier's 99.
        if (c.cards < 0) {
            EXPECT_EQ(result.count("cards"), 0u);
            EXPECT_EQ(result.count("cardsGold"), 0u);
            EXPECT_EQ(currencies->getCoins(), c.coins);
            continue;
        }
        EXPECT_EQ(amounts(result.at("cards")), (std::map<std::string, int>{{"archer", c.cards}}));
        EXPECT_EQ(amounts(result.at("cardsGold")), (std::map<std::string, int>{{"archer", c.gold}}));
        EXPECT_EQ(result.at("plutonium").asInt(), 3);
        // Each converted copy pays two coins: 10 from the tier and 30 times 2 make 70, while the
        // answer's "coins" entry stays at 10.
        EXPECT_EQ(currencies->getCoins(), c.coins + c.gold * 2);
        EXPECT_EQ(currencies->getPlutonium(), 3);
        // The 50 copies that were kept bring 150 up to the 200 needed, so opening the chest also
        // raises the level.
        EXPECT_EQ(cards->getCardLevel("archer"), 3);
    }
}

TEST_F(GameRewardsTest, AMaxedCardIsListedOnlyAsCoins) {
    // Level 3 is the last, so there is no room for a single copy and the whole 80 are converted:
    // 10 + 160 coins.
    own("archer", 3, 0);
    const ValueMap result = rewards->openChest("box", 1);
    EXPECT_EQ(result.count("cards"), 0u);
    EXPECT_EQ(amounts(result.at("cardsGold")), (std::map<std::string, int>{{"archer", 80}}));
    EXPECT_EQ(currencies->getCoins(), 10 + 80 * 2);
}

TEST_F(GameRewardsTest, EveryPickOfARarityIsACopyOfOneCard) {
    // Two cards of each rarity: a pull that drew a fresh card for every pick
    // would list more cards than rarities.
    bool sawThreeAndTwo = false;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // Copies are set back to none for each seed, which lets the stored count be compared
        // directly with what this one pull lists.
        for (const char* name : {"archer", "guard", "sniper", "scout"}) own(name, 1, 0);
        // Seeded right before the chest opens, so that each round's result depends on its seed
        // alone.
        GVUtils::seedRandom(seed);
        const ValueMap result = rewards->openChest("pull", 1);
        std::set<std::string> rarities;
        int total = 0;
        std::multiset<int> split;
        for (const auto& [name, amount] : amounts(result.at("cards"))) {
            // The insert fails when a second card of the same rarity turns up, and that is how a
            // fresh draw per pick would be caught.
            EXPECT_TRUE(rarities.insert(cards->getCardRarity(name)).second) << name;
            EXPECT_EQ(cards->getCardXp(name), amount) << name;
            split.insert(amount);
            total += amount;
        }
        EXPECT_EQ(total, 5);
        // A multiset ignores which rarity got more, so 2 + 3 and 3 + 2 both count. One such seed
        // among the twenty is enough to show that the picks are spread over rarities and not all
        // given to one card.
        sawThreeAndTwo |= split == std::multiset<int>{2, 3};
    }
    EXPECT_TRUE(sawThreeAndTwo);
}

TEST_F(GameRewardsTest, RollAmountReadsPlainValuesRangesAndAmounts) {
    struct Case {
        const char* name;
        Value entry;
        // Both ends are allowed results, and an entry without a range has equal ends, which turns
        // the two bounds into an exact check.
        int low, high;
    } cases[] = {
        {"an integer", Value(7), 7, 7},
        {"decimal text", Value("12"), 12, 12},
        {"an amount map", Value(ValueMap{{"amount", Value(4)}}), 4, 4},
        {"a range", Value(ValueMap{{"min", Value(3)}, {"max", Value(5)}}), 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rolled = rewards->rollAmount(c.entry);
        EXPECT_GE(rolled, c.low);
        EXPECT_LE(rolled, c.high);
    }
    // Equal ends give the value without a draw: the stream is where the
    // seed left it.
    GVUtils::seedRandom(3);
    EXPECT_EQ(rewards->rollAmount(Value(ValueMap{{"min", Value(10)}, {"max", Value(10)}})), 10);
    const int32_t next = GVUtils::drawRandom();
    GVUtils::seedRandom(3);
    EXPECT_EQ(GVUtils::drawRandom(), next);
}

// Kept outside the test because the forwarder is a lambda without captures and needs a place it
// can reach by name.
std::vector<std::string> gLogLines;

TEST_F(GameRewardsTest, AnUnknownChestOpensEmptyAndSaysSo) {
    // The list outlives the test, so a repeated run in the same process would otherwise find the
    // earlier lines.
    gLogLines.clear();
    engine::setLogForwarder([](const char* line) { gLogLines.emplace_back(line); });
    const ValueMap result = rewards->openChest("lost", 1);
    // An entry of type "chest" that names no chest must add no record to chests_rewards, while the
    // list itself is still there.
    const ValueMap granted = rewards->grantRewards({Value(ValueMap{{"type", Value("chest")}})});
    // Taken out before the checks, so that logging by later tests does not go on filling the list.
    engine::setLogForwarder(nullptr);
    EXPECT_TRUE(result.empty());
    EXPECT_TRUE(granted.at("chests_rewards").asValueVector().empty());
    ASSERT_FALSE(gLogLines.empty());
    // The first line has to name the chest, which relies on openChest running before the grant
    // that follows it.
    EXPECT_NE(gLogLines.front().find("lost"), std::string::npos) << gLogLines.front();
    EXPECT_EQ(currencies->getCoins(), 0);
}

TEST_F(GameRewardsTest, GrantRewardsPaysEveryEntryAndAlwaysAnswersItsLists) {
    const ValueMap empty = rewards->grantRewards({});
    // Reading with at() throws on a missing key, so this also proves that the three lists exist
    // for an empty reward list. Coins, in contrast, are left out and not reported as zero.
    for (const char* key : {"cards", "cardsGold", "chests_rewards"}) {
        EXPECT_TRUE(empty.at(key).asValueVector().empty()) << key;
    }
    EXPECT_EQ(empty.count("coins"), 0u);

    own("archer", 2, 150);
    // The chest entry names no tier, so with one world it opens tier 1. "gems" is a type that none
    // of the expected results account for.
    const ValueMap granted = rewards->grantRewards({
        Value(ValueMap{{"type", Value("coins")}, {"amount", Value(ValueVector{Value(5), Value(50)})}}),
        Value(ValueMap{{"type", Value("plutonium")}, {"amount", Value(2)}}),
        Value(ValueMap{{"type", Value("energy")}, {"amount", Value(1)}}),
        Value(ValueMap{{"type", Value("gems")}, {"amount", Value(9)}}),
        Value(ValueMap{{"type", Value("chest")}, {"chest_type", Value("box")}}),
        Value(ValueMap{{"type", Value("card")}, {"card", Value("sniper")}, {"amount", Value(2)}}),
    });
    // One world: the first element of a tier list; the chest's own coins add up.
    EXPECT_EQ(granted.at("coins").asInt(), 5 + 10);
    EXPECT_EQ(granted.at("plutonium").asInt(), 2 + 3);
    EXPECT_EQ(granted.at("energy").asInt(), 1);
    EXPECT_EQ(granted.at("chest_type").asString(), "box");
    ASSERT_EQ(granted.at("chests_rewards").asValueVector().size(), 1u);
    // The chest counted all 80 archer copies; the 30 paid in coins move over.
    EXPECT_EQ(amounts(granted.at("cards")), (std::map<std::string, int>{{"archer", 50}, {"sniper", 2}}));
    EXPECT_EQ(amounts(granted.at("cardsGold")), (std::map<std::string, int>{{"archer", 30}}));
    // Coins paid for converted copies go to the balance but not into the answer's "coins": 15 are
    // reported and 75 are held.
    EXPECT_EQ(currencies->getCoins(), 15 + 30 * 2);
    EXPECT_EQ(currencies->getPlutonium(), 5);
    EXPECT_EQ(cards->getCardXp("sniper"), 2);
}

TEST_F(GameRewardsTest, NewMarksOnlyTheCardsThatEnteredTheNewList) {
    // A collection that lists a card as new when copies of it arrive.
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The dispatcher is shared by the whole process, so its state is remembered and put back once
    // the events are no longer needed.
    const bool wasEnabled = dispatcher->isEnabled();
    dispatcher->setEnabled(true);
    // The event's user data is read as the card's name in a C string. The lambda keeps a pointer
    // to this fixture, so the listener has to be removed before the test ends.
    auto* listener = dispatcher->addCustomEventListener("on_amount_card_change", [this](engine::EventCustom* event) {
        cards->addNewCard(static_cast<const char*>(event->getUserData()));
    });
    // The guard is on the new list before the grant, so its copies arriving again must not mark it
    // as new.
    cards->addNewCard("guard");
    const ValueMap granted = rewards->grantRewards({
        Value(ValueMap{{"type", Value("card")}, {"card", Value("archer")}}),
        Value(ValueMap{{"type", Value("card")}, {"card", Value("guard")}}),
    });
    dispatcher->removeEventListener(listener);
    dispatcher->setEnabled(wasEnabled);
    std::map<std::string, bool> fresh;
    for (const Value& entry : granted.at("cards").asValueVector()) {
        // In the answer, an entry's "type" holds the card's name, whereas in the reward list
        // passed in it holds the kind of reward.
        fresh[entry.asValueMap().at("type").asString()] = entry.asValueMap().at("new").asBool();
    }
    EXPECT_EQ(fresh, (std::map<std::string, bool>{{"archer", true}, {"guard", false}}));
}

}  // namespace
}  // namespace rewards_test
