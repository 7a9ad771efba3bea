// Mission results by difficulty, their slot section and the trophy road.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "RewardsFixture.h"

namespace rewards_test {
namespace {

// SetUp registers these names as the booster types and boosterGiven() searches the same set. A
// type that was registered but not searched could be drawn at random and look like no reward at
// all.
const std::set<std::string> kBoosterTypes{"resources", "xp", "lives", "power"};

class GameChallengesTest : public RewardsTest {
protected:
    void SetUp() override {
        // The base fixture goes first, then the settings and the empty load. The managers are
        // shared instances, so results left by an earlier test would otherwise still count.
        RewardsTest::SetUp();
        // The default reward gives 3 boosters, while the booster steps in these tests ask for 2.
        // The quantity alone therefore tells a fallback from a normal booster reward.
        challenges->setSettings({{"missions", Value(ValueMap())},
                                 {"trophy_road_default_reward",
                                  Value(ValueMap{{"type", Value("random_booster_pack")}, {"qty", Value(3)}})}});
        challenges->load({});
        ValueMap types;
        for (const std::string& type : kBoosterTypes) types[type] = ValueMap();
        boosters->setSettings({{"types", Value(types)}});
    }
    // The booster type whose stock is not empty, and its stock.
    std::pair<std::string, int> boosterGiven() const {
        // With no stock at all the result is an empty name and 0. If several types had stock, the
        // last one in set order would be returned, so a test should call this while at most one
        // booster reward has been granted.
        std::pair<std::string, int> given;
        for (const std::string& type : kBoosterTypes) {
            if (boosters->getBoosterQuantity(type) > 0) given = {type, boosters->getBoosterQuantity(type)};
        }
        return given;
    }
    static ValueMap step(const char* type, ValueMap keys = {}) {
        // The type is written last and replaces a "type" already present in the keys.
        keys["type"] = type;
        return keys;
    }

    GameChallenges* challenges = GameChallenges::getInstance();
    GameBoosters* boosters = GameBoosters::getInstance();
};

// A result is a set of bits, one per difficulty. Winning at difficulty 2 stores 1 << 2 = 4, and a
// later win at difficulty 0 adds 1 and gives 5. Repeating difficulty 2 adds no bit, so the value
// stays 5 and no save is requested.
TEST_F(GameChallengesTest, AWinAddsOnlyNewDifficultyBits) {
    save->setSavePending(false);
    challenges->setChallengeResult("wasteland", 7, GameChallenges::getDifficultyBit(2));
    EXPECT_EQ(challenges->getChallengeResult("wasteland", 7), 4);
    EXPECT_TRUE(GameChallenges::isChallengeWon(4));
    // The count is of missions, not of difficulties won, so it is 1 for any result with a bit set.
    EXPECT_EQ(challenges->countWonMissions("wasteland"), 1);
    EXPECT_TRUE(save->isSavePending());

    // The flag is cleared before each step, so that a pending save can be put down to that one
    // call.
    save->setSavePending(false);
    challenges->setChallengeResult("wasteland", 7, GameChallenges::getDifficultyBit(0));
    EXPECT_EQ(challenges->getChallengeResult("wasteland", 7), 5);
    EXPECT_TRUE(GameChallenges::hasResultBits(5, 4));
    EXPECT_TRUE(save->isSavePending());

    save->setSavePending(false);
    challenges->setChallengeResult("wasteland", 7, GameChallenges::getDifficultyBit(2));
    EXPECT_EQ(challenges->getChallengeResult("wasteland", 7), 5);
    EXPECT_FALSE(save->isSavePending());

    // Only the five worlds keep results.
    challenges->setChallengeResult("moon", 7, 1);
    // A result for an unknown world is dropped without a trace: it reads 0, counts nothing and
    // asks for no save.
    EXPECT_EQ(challenges->getChallengeResult("moon", 7), 0);
    EXPECT_EQ(challenges->countWonMissions("moon"), 0);
    EXPECT_FALSE(save->isSavePending());

    // Difficulties 0 to 3 map to 1, 2, 4 and 8. Numbers outside that range, 4 and -1 here, map to
    // 0, which adds nothing to a result.
    for (const auto& [difficulty, bit] : {std::pair{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 0}, {-1, 0}}) {
        EXPECT_EQ(GameChallenges::getDifficultyBit(difficulty), bit) << difficulty;
    }
}

// Mission 3 appears twice, with scores 2 and 4. The first is kept; the second neither replaces it
// nor is merged into it, which would give 6.
TEST_F(GameChallengesTest, TheSectionKeepsTheFirstResultOfAMissionAndSortsByMission) {
    const ValueMap road{{"wasteland", Value(ValueMap{{"last_mission_winned", Value(2)}})}};
    // Set before the load so that its absence afterwards shows that load() replaces the results
    // instead of adding to them.
    challenges->setChallengeResult("swamp", 1, 1);
    challenges->load({{"wasteland", Value(ValueVector{Value(ValueMap{{"id", Value(3)}, {"score", Value(2)}}),
                                                      Value(ValueMap{{"id", Value(1)}, {"score", Value(8)}}),
                                                      Value(ValueMap{{"id", Value(3)}, {"score", Value(4)}})})},
                      {"trophy_road", Value(road)}});
    EXPECT_EQ(challenges->getChallengeResult("wasteland", 3), 2);
    EXPECT_EQ(challenges->getChallengeResult("swamp", 1), 0) << "a load starts from nothing";
    EXPECT_EQ(challenges->getLastMissionWinned("wasteland"), 2);

    const ValueMap saved = challenges->save();
    // The list went in as 3, 1, 3 and comes out as 1, 3: sorted by mission id, with the duplicate
    // gone.
    EXPECT_EQ(saved.at("wasteland").asValueVector(),
              (ValueVector{Value(ValueMap{{"id", Value(1)}, {"score", Value(8)}}),
                           Value(ValueMap{{"id", Value(3)}, {"score", Value(2)}})}));
    // A world without results is still written, as an empty list, so a reader finds its key in the
    // section.
    EXPECT_TRUE(saved.at("underground").asValueVector().empty());
    EXPECT_EQ(saved.at("trophy_road").asValueMap(), road);
}

// The last argument of claimTrophyReward asks whether the step could be granted without granting
// it. The steps cover card XP, an unlocked card, a locked card, a card level and boosters, and
// afterwards the cards, the booster stock and the stored rewards must be as before.
TEST_F(GameChallengesTest, ACheckOnlyClaimChangesNothing) {
    // The quake card has to be locked at the start. Otherwise its step would be an ordinary level
    // rise, and the checks on "newCard" and on the lock would prove nothing.
    ASSERT_FALSE(cards->isCardUnlocked("quake"));
    for (const ValueMap& s : {step("random_card_xp", {{"card_type", Value("tower")}, {"xp", Value(5)}}),
                              step("unlock_card", {{"card", Value("archer")}}),
                              step("unlock_card", {{"card", Value("quake")}}),
                              step("random_card_level"), step("random_booster_pack", {{"qty", Value(2)}})}) {
        SCOPED_TRACE(s.at("type").asString());
        const ValueMap result = challenges->claimTrophyReward("wasteland", s, 2, true);
        EXPECT_TRUE(result.at("checked").asBool());
        // Even for the locked quake no new card is reported, since a caller would take that key as
        // a card just won.
        EXPECT_EQ(result.count("newCard"), 0u);
    }
    for (const char* name : {"archer", "guard", "sniper", "scout", "marc", "quake"}) {
        EXPECT_EQ(cards->getCardXp(name), 0) << name;
    }
    EXPECT_FALSE(cards->isCardUnlocked("quake"));
    EXPECT_EQ(boosterGiven().second, 0);
    EXPECT_TRUE(challenges->getTrophyRewards("wasteland").empty());
}

// One kind of step has three outcomes, chosen by the state of the card: a level more if it is
// unlocked, the default reward if it can't rise, and an unlock if it is locked. "checked" is false
// just for the fallback.
TEST_F(GameChallengesTest, UnlockCardRaisesUnlocksOrFallsBack) {
    // An unlocked card below its last level rises one level.
    ValueMap result = challenges->claimTrophyReward("wasteland", step("unlock_card", {{"card", Value("archer")}}), 2, false);
    EXPECT_TRUE(result.at("checked").asBool());
    EXPECT_TRUE(result.at("upgraded").asBool());
    EXPECT_EQ(cards->getCardLevel("archer"), 2);
    // What is stored is the reward actually given, under the mission number as a string key. The
    // step was "unlock_card", but the card rose a level, so the type reads "random_card_level".
    EXPECT_EQ(challenges->getTrophyRewards("wasteland").at("2").asValueMap(),
              (ValueMap{{"type", Value("random_card_level")}, {"card", Value("archer")}}));

    // At its last level: the default reward instead.
    own("archer", 3, 0);
    result = challenges->claimTrophyReward("wasteland", step("unlock_card", {{"card", Value("archer")}}), 5, false);
    EXPECT_FALSE(result.at("checked").asBool());
    EXPECT_FALSE(result.at("upgraded").asBool());
    // The booster type is drawn at random, so the test finds it from the stock and then expects
    // the stored reward to name the same one.
    const auto [booster, qty] = boosterGiven();
    EXPECT_EQ(qty, 3);
    const ValueMap stored = challenges->getTrophyRewards("wasteland").at("5").asValueMap();
    EXPECT_EQ(stored.at("type").asString(), "random_booster_pack");
    EXPECT_EQ(stored.at("booster").asString(), booster);
    EXPECT_EQ(stored.at("qty").asInt(), 3);

    // A locked card is won, shown and new.
    result = challenges->claimTrophyReward("swamp", step("unlock_card", {{"card", Value("quake")}}), 2, false);
    EXPECT_EQ(result.at("newCard").asString(), "quake");
    EXPECT_TRUE(result.at("checked").asBool());
    EXPECT_TRUE(cards->isCardUnlocked("quake"));
    EXPECT_TRUE(cards->isNewCard("quake"));
    // An unlocked card goes on two lists: the new ones and those already shown. The second is read
    // through the saved section.
    const ValueVector shown = cards->save().at("new_cards_already_shown").asValueVector();
    EXPECT_NE(std::find(shown.begin(), shown.end(), Value("quake")), shown.end());
    EXPECT_EQ(challenges->getTrophyRewards("swamp").at("2").asValueMap().at("type").asString(), "unlock_card");
    // The archer was set to level 3 earlier in this test. Unlocking another card must not rebuild
    // the collection and lose that level.
    EXPECT_EQ(cards->getCardLevel("archer"), 3) << "the rest of the collection is kept";
}

TEST_F(GameChallengesTest, RandomStepsGrantToACardOfTheirKindOrABooster) {
    ValueMap result = challenges->claimTrophyReward(
        "wasteland", step("random_card_xp", {{"card_type", Value("tower")}, {"xp", Value(5)}}), 2, false);
    EXPECT_TRUE(result.at("checked").asBool());
    // The draw is random, so the name comes from the stored reward. The test then checks the
    // card's kind and its exact XP instead of expecting one particular card.
    const std::string card = challenges->getTrophyRewards("wasteland").at("2").asValueMap().at("card").asString();
    EXPECT_EQ(cards->getCardKind(card), "tower");
    EXPECT_EQ(cards->getCardXp(card), 5);

    challenges->claimTrophyReward("wasteland", step("random_booster_pack", {{"qty", Value(2)}}), 5, false);
    const auto [booster, qty] = boosterGiven();
    // The XP step before this one gave no booster, so the stock of 2 comes from this step alone.
    EXPECT_EQ(qty, 2);
    EXPECT_EQ(challenges->getTrophyRewards("wasteland").at("5").asValueMap().at("booster").asString(), booster);

    // No tower can rise: the step falls back.
    for (const char* name : {"archer", "sniper"}) own(name, 3, 0);
    // With both towers at their last level the draw has no candidate left, and a random step must
    // not grant XP to a card of another kind.
    result = challenges->claimTrophyReward(
        "swamp", step("random_card_xp", {{"card_type", Value("tower")}, {"xp", Value(5)}}), 2, false);
    EXPECT_FALSE(result.at("checked").asBool());
    // The stored quantity of 3 identifies the default reward. The stock isn't asked here, because
    // it already holds the 2 boosters from the step before.
    EXPECT_EQ(challenges->getTrophyRewards("swamp").at("2").asValueMap().at("qty").asInt(), 3);
}

TEST_F(GameChallengesTest, TrophyRoadEntriesAreMadeOnDemand) {
    // Asking about a world without an entry answers 0, and the saved entry compared below has no
    // "last_mission_winned" key.
    EXPECT_EQ(challenges->getLastMissionWinned("order"), 0);
    challenges->setTrophyReward("order", 5, {{"type", Value("x")}});
    EXPECT_EQ(challenges->save().at("trophy_road").asValueMap().at("order").asValueMap(),
              (ValueMap{{"rewards", Value(ValueMap{{"5", Value(ValueMap{{"type", Value("x")}})}})}}));
    // The entry now exists with a reward in it. Setting the last mission must add to that entry,
    // so the one stored reward is still counted afterwards.
    challenges->setLastMissionWinned("order", 4);
    EXPECT_EQ(challenges->getLastMissionWinned("order"), 4);
    EXPECT_EQ(challenges->getTrophyRewards("order").size(), 1u);
}

}  // namespace
}  // namespace rewards_test
