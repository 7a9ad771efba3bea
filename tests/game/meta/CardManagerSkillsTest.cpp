// Card skills: the points levels earn and skills spend, the caps of a
// challenge stage, what a played card brings and how skill levels change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaEventLog.h"
#include "engine/base/Value.h"
#include "game/meta/CardManager.h"
#include "game/save/GameSave.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

ValueVector ints(std::vector<int> list) {
    ValueVector values;
    for (int value : list) values.emplace_back(value);
    return values;
}

ValueMap skill(const char* key, std::vector<int> points, ValueMap extra = {}) {
    extra["key"] = key;
    extra["points"] = ints(points);
    return extra;
}

// A tower earning 2 points a level, with a base skill that rises at card
// level 2 and two skills priced differently; a tactic earning along a list;
// a hero earning little early.
ValueMap fixture() {
    const ValueVector sprites{Value("s1"), Value("s2"), Value("s3")};
    ValueMap tower{
        {"type", Value(5)},
        {"level_points", Value(2)},
        {"skills_upgrades_limit", Value(2)},
        {"base_skill", Value(skill("base", {3}))},
        {"unlockable_skills",
         Value(ValueVector{Value(skill("k1", {1, 2, 4}, {{"sprite", Value(sprites)}, {"type", Value(0)}})),
                           Value(skill("k2", {5, 6}, {{"type", Value(1)}}))})},
    };
    ValueMap tactic{
        {"type", Value(2)},
        {"level_points", Value(ints({1, 2, 3}))},
        {"unlockable_skills", Value(ValueVector{Value(skill("t1", {1})), Value(skill("t2", {1}))})},
    };
    ValueMap hero{
        {"type", Value(4)},
        {"info", Value(ValueMap{{"is_hero", Value(true)}})},
        {"level_points", Value(ints({0, 1, 1, 2}))},
        {"unlockable_skills", Value(ValueVector{Value(skill("h1", {1, 2})), Value(skill("h2", {1}))})},
    };
    return ValueMap{
        {"cards", Value(ValueMap{{"tower", Value(tower)}, {"tactic", Value(tactic)}, {"hero", Value(hero)}})},
        {"cards_init_collection", Value(ValueVector{Value("tower"), Value("tactic"), Value("hero")})},
        {"cards_base_skill_progression", Value(ValueMap{{"tower", Value(ValueMap{{"2", Value(1)}})}})},
    };
}

class CardManagerSkillsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings = cards->getSettings();
        savedSection = cards->save();
        cards->setSettings(fixture());
    }
    void TearDown() override {
        CardManager::setChallengeDataSource(nullptr);
        cards->setSettings(savedSettings);
        cards->load(savedSection);
    }

    // Bought (so unlocked) at a level with its two skill levels.
    void own(const char* card, int level, int skill1, int skill2) {
        cards->load(ValueMap{{"cards", Value(ValueMap{{card, Value(ValueMap{{"level", Value(level)},
                                                                          {"purchased", Value(1)},
                                                                          {"skill_1_level", Value(skill1)},
                                                                          {"skill_2_level", Value(skill2)}})}})}});
    }
    void runChallenge(ValueMap challenge) {
        CardManager::setChallengeDataSource([challenge] { return challenge; });
    }
    static std::string text(const ValueMap& map, const char* key) {
        const auto found = map.find(key);
        return found == map.end() ? "<none>" : found->second.asString();
    }

    CardManager* cards = CardManager::getInstance();
    ValueMap savedSettings;
    ValueMap savedSection;
};

TEST_F(CardManagerSkillsTest, LevelsEarnPointsAndEachSkillSpendsAlongItsOwnList) {
    own("tower", 5, 0, 0);
    EXPECT_EQ(cards->getAvailableSkillPoints("tower"), 10);
    for (int level = 1; level <= 5; ++level) {
        own("tactic", level, 0, 0);
        EXPECT_EQ(cards->getAvailableSkillPoints("tactic"), std::vector<int>({1, 3, 6, 9, 12})[level - 1])
            << "level " << level;
    }

    own("tower", 5, 3, 2);
    EXPECT_EQ(cards->getSpentSkillPoints("tower"), (1 + 2 + 4) + (5 + 6));
    EXPECT_EQ(cards->getAvailableSkillPoints("tower"), 10 - 18);
    EXPECT_EQ(cards->getSkillUpgradeCost("tower", "k1"), 4);
    EXPECT_EQ(cards->getSkillUpgradeCost("tower", "k1", 7), 4);
    EXPECT_EQ(cards->getSkillUpgradeCost("tower", "k2", 0), 5);
    EXPECT_EQ(cards->getSkillUpgradeCost("tower", "base"), 3);
    EXPECT_EQ(cards->getSkillUpgradeCost("tower", "nothing"), -1);

    // A card the player does not have earns nothing.
    EXPECT_EQ(cards->getAvailableSkillPoints("unknown"), 0);
}

TEST_F(CardManagerSkillsTest, AChallengeCapsLevelsButSpendsTheStoredOnes) {
    own("hero", 8, 2, 0);
    EXPECT_EQ(cards->getAvailableSkillPoints("hero"), (0 + 1 + 1 + 2 * 5) - (1 + 2));
    runChallenge(ValueMap{{"challenge_id", Value(4)}, {"cap_level", Value(3)}, {"cap_skills", Value(1)}});
    EXPECT_EQ(cards->getSkillLevel("hero", "h1"), 1);
    EXPECT_EQ(cards->getSkillLevel("hero", "h2"), 0);
    EXPECT_EQ(cards->getUnlockedSkillKeys("hero"), ValueVector{Value("h1")});
    // Earned at the capped level 3, spent at the stored levels.
    EXPECT_EQ(cards->getAvailableSkillPoints("hero"), (0 + 1 + 1) - (1 + 2));

    // Without a challenge id nothing is capped.
    runChallenge(ValueMap{{"challenge_id", Value(0)}, {"cap_skills", Value(1)}});
    EXPECT_EQ(cards->getSkillLevel("hero", "h1"), 2);
}

TEST_F(CardManagerSkillsTest, APlayedTowerGetsItsBaseSkillAndItsBoughtSkillsFromTheFirstTier) {
    own("tower", 2, 3, 0);
    const ValueVector played = cards->getCardSkillsData("tower", true);
    ASSERT_EQ(played.size(), 2u);
    const ValueMap& base = played[0].asValueMap();
    EXPECT_EQ(text(base, "key"), "base_upgraded");
    EXPECT_EQ(text(base, "key_base"), "base");
    const ValueMap& bought = played[1].asValueMap();
    EXPECT_EQ(text(bought, "key"), "k1");
    EXPECT_EQ(text(bought, "key_base"), "k1");
    EXPECT_EQ(text(bought, "sprite"), "s1");
    EXPECT_EQ(bought.at("skillLevel").asInt(), 1);
    EXPECT_EQ(bought.at("maxLevel").asInt(), 3);
    EXPECT_EQ(bought.at("type").asInt(), 0);

    // At card level 1 the base skill is still at its first level: nothing
    // to add.
    own("tower", 1, 3, 0);
    EXPECT_EQ(cards->getCardSkillsData("tower", true).size(), 1u);
}

TEST_F(CardManagerSkillsTest, APlayedTacticGetsItsSkillsAtTheirLevels) {
    own("tactic", 1, 0, 2);
    const ValueVector played = cards->getCardSkillsData("tactic", false);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(text(played[0].asValueMap(), "key"), "t2_upgraded");
    EXPECT_EQ(played[0].asValueMap().count("skillLevel"), 0u);
    EXPECT_EQ(cards->getUnlockedSkillsData("tactic").size(), 1u);
}

// The base skill is listed by its uncapped level and resolved at the capped
// one: at 0 it names a tier that no skill has, so nothing of it is applied.
TEST_F(CardManagerSkillsTest, SkillsCappedAtZeroBringOnlyTheBaseSkillAtLevelZero) {
    own("tower", 8, 3, 2);
    runChallenge(ValueMap{{"challenge_id", Value(4)}, {"cap_skills", Value(0)}});
    EXPECT_TRUE(cards->getUnlockedSkillKeys("tower").empty());
    const ValueVector played = cards->getCardSkillsData("tower", true);
    ASSERT_EQ(played.size(), 1u);
    const ValueMap& base = played[0].asValueMap();
    EXPECT_EQ(text(base, "key"), "base_upgraded_-1");
    EXPECT_EQ(text(base, "key_base"), "base");
    EXPECT_EQ(base.at("points").asInt(), 3);
}

TEST_F(CardManagerSkillsTest, TierNames) {
    const std::pair<int, const char*> cases[] = {
        {1, "x"}, {2, "x_upgraded"}, {3, "x_upgraded_2"}, {4, "x_upgraded_3"}, {0, "x_upgraded_-1"}};
    for (const auto& [tier, name] : cases) EXPECT_EQ(CardManager::getUpgradedName("x", tier), name);
}

TEST_F(CardManagerSkillsTest, SettingAndRaisingSkillsAnnounceTheCard) {
    own("tower", 5, 0, 0);
    GameSave* save = GameSave::getInstance();
    save->setTutorialDeckSkillViewed(false);
    save->setSavePending(false);
    MetaEventLog log({"on_skill_points_change"});

    // A key that is neither skill changes no level but still announces.
    cards->setSkillLevel("tower", 2, "elsewhere");
    EXPECT_TRUE(save->isSavePending());
    EXPECT_TRUE(save->getTutorialDeckSkillViewed());
    cards->setSkillLevel("tower", 2, "k2");
    EXPECT_EQ(cards->getSkillLevel("tower", "k2"), 2);

    // The bare key is no tier name: nothing happens.
    cards->upgradeSkillByName("tower", "k1");
    EXPECT_EQ(cards->getSkillLevel("tower", "k1"), 0);
    cards->upgradeSkillByName("tower", "k1_upgraded");
    EXPECT_EQ(cards->getSkillLevel("tower", "k1"), 1);
    EXPECT_EQ(cards->getSkillLevel("tower", "k2"), 2);
    EXPECT_EQ(log.events, std::vector<std::string>(3, "on_skill_points_change:tower"));

    cards->resetSkillLevel("tower", "k2");
    EXPECT_EQ(cards->getSkillLevel("tower", "k2"), 0);
    EXPECT_EQ(log.events.size(), 3u);

    // A card without two unlockable skills has nothing to raise, yet the
    // raise is still saved and announced.
    save->setSavePending(false);
    cards->upgradeSkillByName("unknown", "k1_upgraded");
    EXPECT_TRUE(save->isSavePending());
    ASSERT_EQ(log.events.size(), 4u);
    EXPECT_EQ(log.events.back(), "on_skill_points_change:unknown");
}

TEST_F(CardManagerSkillsTest, AnUpgradeIsOfferedWhileThePointsPayANextStep) {
    struct Case {
        const char* name;
        int level, skill1, skill2;
        bool upgradable;
        bool maxed;
    };
    // "skills_upgrades_limit" 2: a skill tops out at 3. The tower earns 2
    // points a level; its base skill's next step costs 3. The maximum does
    // not stop the offer: past the price list its last entry repeats.
    const Case cases[] = {
        {"nothing bought", 1, 0, 0, true, false},
        {"points left for the next step", 8, 1, 1, true, false},
        {"fewer points than any step costs", 2, 2, 0, false, false},
        {"both skills at their maximum, points to spare", 15, 3, 3, true, true},
        {"one at its maximum, points for the other", 15, 3, 1, true, false},
        {"past the maximum is not the maximum", 15, 4, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own("tower", c.level, c.skill1, c.skill2);
        EXPECT_EQ(cards->canUpgradeSkill("tower"), c.upgradable);
        EXPECT_EQ(cards->areCardSkillsMaxed("tower"), c.maxed);
    }
    // A card that is not unlocked offers nothing.
    EXPECT_FALSE(cards->canUpgradeSkill("unknown"));
}

TEST_F(CardManagerSkillsTest, TheFirstDeckCardWithPointsIsOfferedToTheTutorial) {
    own("tactic", 1, 1, 0);
    own("tower", 2, 0, 0);
    cards->setDeck(ValueVector{Value("tactic"), Value("card_tower_locked"), Value("tower")});
    EXPECT_EQ(cards->getFirstCardWithSkillPoints(), "tower");
    cards->setDeck({});
    EXPECT_EQ(cards->getFirstCardWithSkillPoints(), "");
}

}  // namespace
