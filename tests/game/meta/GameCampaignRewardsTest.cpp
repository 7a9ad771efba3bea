// The prizes of a won stage: chests for new stars, XP shared out as card
// copies, extra copies, plutonium and the replay factors.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "engine/platform/FileUtils.h"
#include "system/foundation/SourceTree.h"

namespace rewards_test {
namespace {

// Three chests that tell each other apart by their coins.
ValueMap threeChests() {
    ValueMap chests;
    int coins = 1;
    for (const char* name : {"A", "B", "C"}) {
        chests[name] = ValueMap{{"chances", Value(ValueMap())},
                                {"tiers", Value(ValueVector{Value(ValueMap{{"coins", Value(coins++)}})})}};
    }
    return {{"chests_increment_level_default", Value(1)}, {"chests", Value(chests)}};
}

class GameCampaignRewardsTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        rewards->setSettings(threeChests());
    }
    // Stage 2 of the wasteland pays `prizes` and opens chests A, B and C.
    void setPrizes(const ValueMap& prizes) {
        const ValueMap entry{{"chests", Value(list({"A", "B", "C"}))}, {"prizes", Value(prizes)}};
        ValueVector worlds = campaign_test::twoWorlds();
        worlds[0].asValueMap()["level_rewards"] = ValueVector{Value(ValueMap()), Value(entry)};
        GameWorlds::getInstance()->setWorldsConfig(worlds);
    }
    // The deck holds `names`, the hero is maxed out of the share.
    void playWith(std::initializer_list<const char*> names) {
        cards->setDeck(list(names));
        own("marc", 3, 0);
    }
    static std::vector<std::string> chestTypes(const ValueMap& result) {
        std::vector<std::string> types;
        for (const Value& chest : result.at("chests").asValueVector()) {
            types.push_back(chest.asValueMap().at("chest_type").asString());
        }
        return types;
    }
};

TEST_F(GameCampaignRewardsTest, OnlyStarsWonForTheFirstTimeOpenChests) {
    setPrizes({});
    EXPECT_EQ(chestTypes(campaign->giveStageRewards("wasteland", 2, 2)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(campaign->getStageStars("wasteland", 2), 2);
    EXPECT_EQ(chestTypes(campaign->giveStageRewards("wasteland", 2, 3)), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(chestTypes(campaign->giveStageRewards("wasteland", 2, 3)).empty());
    // A replay with fewer stars keeps the record.
    EXPECT_TRUE(chestTypes(campaign->giveStageRewards("wasteland", 2, 1)).empty());
    EXPECT_EQ(campaign->getStageStars("wasteland", 2), 3);
    EXPECT_EQ(currencies->getCoins(), 1 + 2 + 3);
}

TEST_F(GameCampaignRewardsTest, AFirstWinSharesItsXpAmongTheCardsThatPlayed) {
    struct Case {
        int xp;
        std::initializer_list<const char*> deck;
        int each;
    } cases[] = {
        {100, {"archer", "guard", "sniper"}, 33},
        {100, {"archer", "guard"}, 50},
        {200, {"archer", "guard", "sniper"}, 67},
        // 2.5 rounds away from zero; the placeholder takes no share.
        {10, {"archer", "guard", "sniper", "card_tactic_locked", "scout"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        campaign->load({});
        currencies->load({});
        for (const char* name : {"archer", "guard", "sniper", "scout"}) own(name, 1, 0);
        playWith(c.deck);
        setPrizes({{"xp", Value(c.xp)}});
        const ValueMap result = campaign->giveStageRewards("wasteland", 2, 1);
        EXPECT_EQ(currencies->getXp(), c.xp);
        EXPECT_FLOAT_EQ(result.at("xp").asFloat(), static_cast<float>(c.xp));
        const ValueMap& upgrades = result.at("upgradeCards").asValueMap();
        for (const char* name : c.deck) {
            if (std::string(name) == "card_tactic_locked") continue;
            SCOPED_TRACE(name);
            EXPECT_EQ(cards->getCardXp(name), c.each);
            EXPECT_EQ(upgrades.at(name).asValueMap().at("oldXp").asInt(), 0);
            EXPECT_EQ(upgrades.at(name).asValueMap().at("oldLvl").asInt(), 1);
            EXPECT_FALSE(upgrades.at(name).asValueMap().at("isUpgrade").asBool());
        }
        EXPECT_EQ(upgrades.count("marc"), 0u) << "a maxed hero takes no share";
    }
}

// A replay pays the whole replay factor once the stage holds any star; the
// briefing's preview blends it by the stars held. (The XP booster's
// multiplier is played on a real stage: StageRewards.)
TEST_F(GameCampaignRewardsTest, AReplayPaysTheReplayFactor) {
    struct Case {
        const char* name;
        int held;
        int xp, plutonium;
        float previewXp;
    } cases[] = {
        {"replay of 1 star", 1, 25, 5, 75},
        {"replay of 2 stars", 2, 25, 5, 50},
        {"replay of 3 stars", 3, 25, 5, 25},
    };
    campaign->setPrizeSettings({{"default_prize_factor_plutonium", Value(0.5f)}});
    playWith({"archer"});
    setPrizes({{"xp", Value(100)}, {"prize_factor_xp", Value(0.25f)}, {"plutonium", Value(10)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        campaign->load({{"levels", Value(ValueVector{Value(test::level("wasteland", 2, c.held))})}});
        currencies->load({});
        const ValueMap preview = campaign->getStageRewardsPreview("wasteland", 2);
        const ValueMap result = campaign->giveStageRewards("wasteland", 2, c.held);
        EXPECT_EQ(currencies->getXp(), c.xp);
        EXPECT_FLOAT_EQ(preview.at("xp").asFloat(), c.previewXp);
        EXPECT_EQ(currencies->getPlutonium(), c.plutonium);
        EXPECT_FLOAT_EQ(result.at("plutonium").asFloat(), preview.at("plutonium").asFloat());
        EXPECT_TRUE(result.at("chests").asValueVector().empty());
    }
}

TEST_F(GameCampaignRewardsTest, AMaxedDeckStillPaysTheXpAndShowsNone) {
    for (const char* name : {"archer", "guard"}) own(name, 3, 0);
    playWith({"archer", "guard"});
    setPrizes({{"xp", Value(90)}, {"extra_xp", Value(30)}});
    const ValueMap result = campaign->giveStageRewards("wasteland", 2, 3);
    EXPECT_EQ(currencies->getXp(), 90);
    EXPECT_EQ(result.at("xp").getType(), Value::Type::INTEGER);
    EXPECT_EQ(result.at("xp").asInt(), 0);
    EXPECT_EQ(result.at("extra_xp").asInt(), 0);
    EXPECT_TRUE(result.at("upgradeCards").asValueMap().empty());
    EXPECT_EQ(currencies->getCoins(), 1 + 2 + 3) << "only the chests pay coins: no maxed card took copies";
}

TEST_F(GameCampaignRewardsTest, ExtraCopiesGoToAFewRandomCards) {
    struct Case {
        const char* name;
        Value extraCards;
        std::initializer_list<const char*> deck;
        int receivers, each;
    } cases[] = {
        {"two of four", Value(2), {"archer", "guard", "sniper", "scout"}, 2, 15},
        {"the only card", Value(2), {"archer"}, 1, 30},
        {"a setting of 0 shares as 1", Value(0), {"archer", "guard", "sniper"}, 1, 30},
        {"no setting shares as 1", Value(), {"archer", "guard"}, 1, 30},
    };
    setPrizes({{"extra_xp", Value(30)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        campaign->load({});
        for (const char* name : {"archer", "guard", "sniper", "scout"}) own(name, 1, 0);
        campaign->setPrizeSettings({{"extra_xp_cards", c.extraCards}});
        playWith(c.deck);
        const ValueMap result = campaign->giveStageRewards("wasteland", 2, 1);
        int receivers = 0;
        for (const char* name : c.deck) {
            const int copies = cards->getCardXp(name);
            EXPECT_TRUE(copies == 0 || copies == c.each) << name << " " << copies;
            receivers += copies > 0;
        }
        EXPECT_EQ(receivers, c.receivers);
        EXPECT_EQ(result.at("upgradeCards").asValueMap().size(), static_cast<size_t>(c.receivers));
        EXPECT_EQ(currencies->getXp(), 0) << "extra copies give the player no XP";
    }
}

// Extra copies that raise a card's level are shown from where the card
// stood, also for a card that took no share of the stage's XP.
TEST_F(GameCampaignRewardsTest, ExtraCopiesThatRaiseALevelRecordWhereTheCardStood) {
    own("archer", 1, 90);
    playWith({"archer"});
    campaign->setPrizeSettings({{"extra_xp_cards", Value(1)}});
    setPrizes({{"extra_xp", Value(30)}});
    const ValueMap result = campaign->giveStageRewards("wasteland", 2, 1);
    EXPECT_EQ(cards->getCardLevel("archer"), 2);
    const ValueMap& archer = result.at("upgradeCards").asValueMap().at("archer").asValueMap();
    EXPECT_TRUE(archer.at("isUpgrade").asBool());
    ASSERT_EQ(archer.count("oldLvl"), 1u);
    EXPECT_EQ(archer.at("oldLvl").asInt(), 1);
    ASSERT_EQ(archer.count("oldXp"), 1u);
    EXPECT_EQ(archer.at("oldXp").asInt(), 90);
}

// Outside a stage the deck and the equipped hero share; maxed cards and
// placeholders take no share. (The hand of a stage played: StageRewards.)
TEST_F(GameCampaignRewardsTest, OutsideAStageTheDeckAndTheEquippedHeroShare) {
    own("marc", 1, 0);
    own("sniper", 3, 0);
    cards->setDeck(list({"scout", "sniper", "card_tower_locked"}));
    EXPECT_EQ(campaign->getCardsForStageXp("wasteland", 2), (std::vector<std::string>{"scout", "marc"}));
}

TEST_F(GameCampaignRewardsTest, APreviewWithoutItsOwnPlutoniumFactorUsesTheDefault) {
    campaign->setPrizeSettings({{"default_prize_factor_plutonium", Value(0.5f)}});
    setPrizes({{"xp", Value(100)}, {"prize_factor_xp", Value(0.4f)}, {"plutonium", Value(10)}});
    campaign->load({{"levels", Value(ValueVector{Value(test::level("wasteland", 2, 1))})}});
    const ValueMap preview = campaign->getStageRewardsPreview("wasteland", 2);
    EXPECT_NEAR(preview.at("xp").asFloat(), 100 * 0.8f, 1e-3);
    EXPECT_NEAR(preview.at("plutonium").asFloat(), 5.0f, 1e-3);
    EXPECT_EQ(preview.at("chests").asValueVector(), (ValueVector{Value("B"), Value("C")}));
}

// The sample campaign's wasteland won stage after stage with three stars,
// played with the bundle's starting deck and hero: every first win pays the
// XP its briefing promises to cards of the deck. Levels the first stages use
// up leave a later victory with nothing to share, no XP shown and the card
// bars still.
TEST_F(GameCampaignRewardsTest, EveryFirstWinOfTheBundlesWastelandSharesItsXp) {
    const std::string bundle = fnd::sourceTreePath() + "/bundle/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const ValueMap cardData = files->getValueMapFromFile(bundle + "card_settings.plist");
    const ValueMap metagame = files->getValueMapFromFile(bundle + "metagame_settings.plist");
    ASSERT_TRUE(cardData.count("deck") && metagame.count("worlds"));
    cards->setSettings(cardData);
    cards->resetCollection();
    cards->setDeck(cardData.at("deck").asValueVector());
    cards->setEquippedHero("card_epic_mad_marc");
    GameWorlds::getInstance()->setWorldsConfig(metagame.at("worlds").asValueVector());
    campaign->setPrizeSettings(metagame);
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE("wasteland " + std::to_string(stage));
        const float promised = campaign->getStageRewardsPreview("wasteland", stage).at("xp").asFloat();
        const ValueMap result = campaign->giveStageRewards("wasteland", stage, 3);
        EXPECT_GT(promised, 0.0f);
        EXPECT_FLOAT_EQ(result.at("xp").asFloat(), promised);
        ASSERT_TRUE(result.count("upgradeCards"));
        EXPECT_FALSE(result.at("upgradeCards").asValueMap().empty()) << "no card takes the XP";
    }
}

}  // namespace
}  // namespace rewards_test
