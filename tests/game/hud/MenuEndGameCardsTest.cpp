#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EndStageTestSupport.h"
#include "tests/support/TempDir.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/text/Label.h"
#include "game/hud/MenuEndGame.h"
#include "game/meta/CardManager.h"
#include "game/uikit/GVButton.h"

namespace {

using end_stage_test::Value;
using end_stage_test::ValueMap;
using end_stage_test::ValueVector;

constexpr int kEnded = 2;
constexpr float kSlack = 0.05f;
// The level steps start 3.4 s into a campaign victory's reveal.
constexpr float kStepsStart = 3.4f;

ValueMap levels(int last, int cost) {
    ValueMap table;
    for (int level = 2; level <= last; ++level) {
        table[std::to_string(level)] = ValueMap{{"xp", Value(cost)}, {"coins", Value(0)}};
    }
    return table;
}

std::string scaleText(engine::Node* node) {
    return node == nullptr ? "" : std::to_string(node->getScaleX()).substr(0, 4);
}

// A won stage whose prize shares 66 XP between the two deck cards below
// their last level, 33 copies each: one rises from level 3 to 6, one does
// not rise and then holds 80 % of its next level; the third deck card and
// the hero are at their last level from the start.
class MenuEndGameCardsTest : public end_stage_test::PlayedEndTest {
protected:
    void SetUp() override {
        PlayedEndTest::SetUp();
        ValueMap settings = cards->getSettings();
        ValueMap& progression = settings["cards_progression"].asValueMap();
        progression[kRising] = levels(7, 10);
        progression[kSteady] = levels(7, 50);
        progression[kMaxed] = levels(3, 10);
        // Level 4 grants 1 point, level 5 two; level 6 reads the last entry.
        settings["cards"].asValueMap()[kRising].asValueMap()["level_points"] =
            ValueVector{Value(0), Value(0), Value(0), Value(1), Value(2)};
        cards->setSettings(settings);
        const std::string hero = cards->getEquippedHero();
        cards->load(ValueMap{
            {"cards", Value(ValueMap{{kRising, state(3, 1)},
                                     {kSteady, state(2, 7)},
                                     {kMaxed, state(3, 0)},
                                     {hero, state(cards->getMaxLevel(hero), 0)}})},
            {"deck", Value(ValueVector{Value(kRising), Value(kSteady), Value(kMaxed)})}});
        ValueVector list = worlds->getWorldsConfig();
        list.emplace_back(ValueMap{{"key", Value("testland")},
                                   {"level_rewards", Value(ValueVector{Value(ValueMap{
                                                         {"prizes", Value(ValueMap{{"xp", Value(66)}})}})})}});
        worlds->setWorldsConfig(list);
    }
    static Value state(int level, int copies) {
        return Value(ValueMap{{"level", Value(level)}, {"xp", Value(copies)}, {"purchased", Value(1)}});
    }
    MenuEndGame* win() { return end("testland", 1, 10, {}, false); }
    template <typename NodeType>
    static NodeType* named(const std::vector<NodeType*>& nodes, const std::string& name) {
        for (NodeType* node : nodes) {
            if (node->getName() == name) return node;
        }
        return nullptr;
    }

    static constexpr const char* kRising = "card_tower_archer";
    static constexpr const char* kSteady = "card_unit_soldier";
    static constexpr const char* kMaxed = "card_squad_guards";
};

TEST_F(MenuEndGameCardsTest, ARisenCardStepsThroughEachLevelItGained) {
    test::HeardSounds heard;
    ASSERT_TRUE(heard.start());
    MenuEndGame* shown = win();
    ASSERT_NE(shown, nullptr);
    const auto changes = watch(8.0f, [shown] { return shown->isMenuCreated(); }, {[shown, &heard] {
                                   heard.poll();
                                   engine::Label* label = named(shown->getLevelLabels(), kRising);
                                   return label == nullptr ? std::string() : label->getString();
                               }});
    // Built showing its old level when the row comes in, at 1.8 s.
    const std::vector<std::pair<float, std::string>> expected{{1.8f, "3"},
                                                              {kStepsStart + 0.66f, "4"},
                                                              {kStepsStart + 1.92f, "5"},
                                                              {kStepsStart + 3.18f, "6"}};
    ASSERT_EQ(changes[0].size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(changes[0][k].second, expected[k].second);
        EXPECT_NEAR(changes[0][k].first, expected[k].first, kSlack) << expected[k].second;
    }
    // After its last step its bars show its real progress (4 of 10).
    EXPECT_EQ(scaleText(named(shown->getLevelBarGains(), kRising)), "0.40");
    EXPECT_EQ(scaleText(named(shown->getLevelBarFills(), kRising)), "0.40");
    EXPECT_FALSE(named(shown->getMaxLevelGlows(), kRising)->isVisible());
    // Each step shows the points its level grants; past the list's end the
    // last entry counts.
    std::vector<std::string> points;
    for (engine::Node* child : named(shown->getCardIcons(), kRising)->getChildren()) {
        if (child->getName() == "points")
            points.push_back(dynamic_cast<engine::Label*>(child)->getString());
    }
    EXPECT_EQ(points, (std::vector<std::string>{"+1", "+2", "+2"}));
    // One charging sound for the first filling, stopped once its bars are
    // full; a promotion sound for each level.
    const std::vector<int> charging = heard.ids("vl_sfx_bar_charging");
    ASSERT_EQ(charging.size(), 1u);
    EXPECT_FALSE(test::HeardSounds::isPlaying(charging[0]));
    EXPECT_EQ(heard.count("vl_sfx_mapGeneric_heroPromote"), 3);
    test::stopCaseSounds();
}

TEST_F(MenuEndGameCardsTest, ACardThatDidNotRiseStopsShortAndALastLevelCardOnlyGlows) {
    MenuEndGame* shown = win();
    ASSERT_NE(shown, nullptr);
    watch(6.0f, [shown] { return shown->isMenuCreated(); }, {});
    EXPECT_EQ(scaleText(named(shown->getLevelBarGains(), kSteady)), "0.80");
    EXPECT_EQ(scaleText(named(shown->getLevelBarFills(), kSteady)), "0.80");
    EXPECT_EQ(named(shown->getLevelLabels(), kSteady)->getString(), "2");
    // At its last level from the start: its glow, its level, and no bars.
    EXPECT_TRUE(named(shown->getMaxLevelGlows(), kMaxed)->isVisible());
    EXPECT_EQ(named(shown->getLevelLabels(), kMaxed)->getString(), "3");
    EXPECT_EQ(named(shown->getLevelBarGains(), kMaxed), nullptr);
    EXPECT_EQ(named(shown->getCardIcons(), kMaxed), nullptr);
}

// The sample's offers, or one that names no factor, in a settings file
// ahead of the sample's.
TEST_F(MenuEndGameCardsTest, TheXpBonusPaysFirstThenSharesTheExtraCopies) {
    struct Case {
        const char* name;
        std::vector<std::string> deck;
        bool withFactor = true;
    };
    const Case cases[] = {
        {"three cards", {kRising, kSteady, "card_rain_of_fire"}},
        {"four cards: the remainder is not given", {kRising, kSteady, "card_rain_of_fire", "card_tower_barracks"}},
        {"an offer without a factor sells nothing", {kRising, kSteady}, false},
    };
    const std::vector<std::string> searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    test::TempDir noFactor;
    ValueMap metagame = played_stage_test::bundleSettings("metagame_settings.plist");
    ValueVector offers = metagame.at("xp_plutonium_bonus").asValueVector();
    for (Value& offer : offers) offer.asValueMap().erase("xp_factor");
    metagame["xp_plutonium_bonus"] = offers;
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(metagame, noFactor.str() + "metagame_settings.plist"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withFactor) {
            std::vector<std::string> first{noFactor.str()};
            first.insert(first.end(), searchPaths.begin(), searchPaths.end());
            engine::FileUtils::getInstance()->setSearchPaths(first);
        }
        // Cards far from their next level keep the copies they are given;
        // the hero, at its last level, takes none.
        ValueMap settings = cards->getSettings();
        for (const std::string& card : c.deck) settings["cards_progression"].asValueMap()[card] = levels(2, 1000);
        const std::string hero = cards->getEquippedHero();
        cards->setSettings(settings);
        ValueMap held{{hero, state(cards->getMaxLevel(hero), 0)}};
        ValueVector deck;
        for (const std::string& card : c.deck) {
            held[card] = state(1, 0);
            deck.emplace_back(card);
        }
        cards->load({{"cards", Value(held)}, {"deck", Value(deck)}});
        cards->setEquippedHero(hero);
        currencies->load({});
        currencies->addPlutonium(30, "");
        MenuEndGame* shown = win();
        ASSERT_NE(shown, nullptr);
        watch(4.0f, [shown] { return shown->isMenuCreated(); }, {});
        ASSERT_TRUE(shown->getXpBonusButton()->isEnabled());
        const int price = shown->getXpBonusOffer().at("plutonium").asValueMap().at("testland").asInt();
        const int factor = c.withFactor ? shown->getXpBonusOffer().at("xp_factor").asInt() : 1;
        const int extra = shown->getStageXp() * (factor - 1);
        std::map<std::string, int> copies;
        for (const std::string& card : c.deck) copies[card] = cards->getCardXp(card);
        const int plutonium = currencies->getPlutonium();
        const int xp = currencies->getXp();

        // Paid and given at the press, before anything moves; the counter
        // hears of it last.
        std::vector<int> heard;
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            "update_currencies", [&](engine::EventCustom*) { heard = {currencies->getPlutonium(), currencies->getXp()}; });
        shown->onXpBonusTouch(nullptr, kEnded);
        director->getEventDispatcher()->removeEventListener(listener);
        const std::vector<int> bought{plutonium - (c.withFactor ? price : 0), xp + extra};
        EXPECT_EQ((std::vector<int>{currencies->getPlutonium(), currencies->getXp()}), bought);
        if (c.withFactor) { EXPECT_EQ(heard, bought); }
        for (const std::string& card : c.deck) {
            EXPECT_EQ(cards->getCardXp(card) - copies[card], extra / static_cast<int>(c.deck.size())) << card;
        }
        // Bought once.
        shown->onXpBonusTouch(nullptr, kEnded);
        EXPECT_EQ(currencies->getPlutonium(), bought[0]);
        EXPECT_FALSE(shown->getXpBonusButton()->isEnabled());
        GVFocusController::getInstance()->reset();
        leaveStage();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
    }
}

}  // namespace
