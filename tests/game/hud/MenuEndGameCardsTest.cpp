#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EndStageTestSupport.h"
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

ValueMap award(bool isUpgrade, int oldXp, int oldLvl) {
    return ValueMap{
        {"isUpgrade", Value(isUpgrade)}, {"oldXp", Value(oldXp)}, {"oldLvl", Value(oldLvl)}};
}

std::string scaleText(engine::Node* node) {
    return node == nullptr ? "" : std::to_string(node->getScaleX()).substr(0, 4);
}

// A won campaign stage whose row shows a card that rose from level 3 to 6,
// one that did not rise and holds 90 % of its next level, and one at its
// last level from the start.
class MenuEndGameCardsTest : public end_stage_test::EndStageTest {
protected:
    void SetUp() override {
        EndStageTest::SetUp();
        const ValueMap face{{"type", Value(0)}, {"icon_new", Value("victory_star.png")}};
        ValueMap rising = face;
        // Level 4 grants 1 point, level 5 two; level 6 reads the last entry.
        rising["level_points"] = ValueVector{Value(0), Value(0), Value(0), Value(1), Value(2)};
        cards->setSettings(ValueMap{
            {"cards",
             Value(ValueMap{
                 {"rising", Value(rising)}, {"steady", Value(face)}, {"maxed", Value(face)}})},
            {"cards_progression", Value(ValueMap{{"rising", Value(levels(7, 10))},
                                                 {"steady", Value(levels(7, 10))},
                                                 {"maxed", Value(levels(3, 10))}})},
        });
        cards->load(ValueMap{
            {"cards",
             Value(ValueMap{{"rising", Value(ValueMap{{"level", Value(6)}, {"xp", Value(4)}})},
                            {"steady", Value(ValueMap{{"level", Value(2)}, {"xp", Value(9)}})},
                            {"maxed", Value(ValueMap{{"level", Value(3)}, {"xp", Value(0)}})}})},
            {"deck", Value(ValueVector{Value("rising"), Value("steady"), Value("maxed")})}});
        spy.rewards =
            ValueMap{{"xp", Value(30)},
                     {"upgradeCards", Value(ValueMap{{"rising", Value(award(true, 1, 3))},
                                                     {"steady", Value(award(false, 5, 2))},
                                                     {"maxed", Value(award(false, 0, 3))}})}};
    }
    MenuEndGame* win(const std::string& world = "testland", int number = 4) {
        enter(world, number, 10);
        stage->showEndGameMenu();
        return dynamic_cast<MenuEndGame*>(gui->getChildByName("MenuEndGame"));
    }
    template <typename NodeType>
    static NodeType* named(const std::vector<NodeType*>& nodes, const std::string& name) {
        for (NodeType* node : nodes) {
            if (node->getName() == name) return node;
        }
        return nullptr;
    }

    CardManager* cards = CardManager::getInstance();
};

TEST_F(MenuEndGameCardsTest, ARisenCardStepsThroughEachLevelItGained) {
    MenuEndGame* menu = win();
    ASSERT_NE(menu, nullptr);
    const auto changes = watch(8.0f, [menu] { return menu->isMenuCreated(); }, {[menu] {
                                   engine::Label* label = named(menu->getLevelLabels(), "rising");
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
    EXPECT_EQ(scaleText(named(menu->getLevelBarGains(), "rising")), "0.40");
    EXPECT_EQ(scaleText(named(menu->getLevelBarFills(), "rising")), "0.40");
    EXPECT_FALSE(named(menu->getMaxLevelGlows(), "rising")->isVisible());
    // Each step shows the points its level grants; past the list's end the
    // last entry counts.
    std::vector<std::string> points;
    for (engine::Node* child : named(menu->getCardIcons(), "rising")->getChildren()) {
        if (child->getName() == "points")
            points.push_back(dynamic_cast<engine::Label*>(child)->getString());
    }
    EXPECT_EQ(points, (std::vector<std::string>{"+1", "+2", "+2"}));
    // One charging sound for the first filling, stopped once its bars are full.
    EXPECT_EQ(std::count(spy.sounds.begin(), spy.sounds.end(), "vl_sfx_bar_charging"), 1);
    EXPECT_EQ(std::count(spy.sounds.begin(), spy.sounds.end(), "vl_sfx_mapGeneric_heroPromote"), 3);
}

TEST_F(MenuEndGameCardsTest, ACardThatDidNotRiseStopsShortAndALastLevelCardOnlyGlows) {
    MenuEndGame* menu = win();
    ASSERT_NE(menu, nullptr);
    watch(6.0f, [menu] { return menu->isMenuCreated(); }, {});
    EXPECT_EQ(scaleText(named(menu->getLevelBarGains(), "steady")), "0.80");
    EXPECT_EQ(scaleText(named(menu->getLevelBarFills(), "steady")), "0.80");
    EXPECT_EQ(named(menu->getLevelLabels(), "steady")->getString(), "2");
    // At its last level from the start: its glow, its level, and no bars.
    EXPECT_TRUE(named(menu->getMaxLevelGlows(), "maxed")->isVisible());
    EXPECT_EQ(named(menu->getLevelLabels(), "maxed")->getString(), "3");
    EXPECT_EQ(named(menu->getLevelBarGains(), "maxed"), nullptr);
    EXPECT_EQ(named(menu->getCardIcons(), "maxed"), nullptr);
}

TEST_F(MenuEndGameCardsTest, TheXpBonusPaysFirstThenSharesTheExtraCopies) {
    struct Case {
        const char* name;
        std::vector<std::string> xpCards;
        std::vector<int> copies;
        bool withFactor = true;
    };
    const Case cases[] = {
        {"three cards", {"a", "b", "c"}, {10, 10, 10}},
        {"four cards: the remainder is not given", {"a", "b", "c", "d"}, {7, 7, 7, 7}},
        {"an offer without a factor sells nothing", {"a", "b"}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy = end_stage_test::SpyServices();
        spy.rewards = ValueMap{{"xp", Value(30)}};
        spy.xpCards = c.xpCards;
        spy.plutonium = 30;
        spy.draw = 0.1f;
        spy.offers =
            ValueVector{Value(ValueMap{{"chance", Value(0.5f)},
                                       {"plutonium", Value(ValueMap{{"testland", Value(10)}})},
                                       {"asset", Value("xp_bonus_x2.png")}})};
        if (c.withFactor) spy.offers[0].asValueMap()["xp_factor"] = 2;
        // Cards far from their next level keep the copies they are given.
        ValueMap settings = cards->getSettings();
        for (const std::string& card : c.xpCards) {
            settings["cards_progression"].asValueMap()[card] = levels(2, 1000);
        }
        cards->setSettings(settings);
        MenuEndGame* menu = win();
        ASSERT_NE(menu, nullptr);
        watch(4.0f, [menu] { return menu->isMenuCreated(); }, {});
        ASSERT_TRUE(menu->getXpBonusButton()->isEnabled());

        std::vector<std::string> seen;
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            "update_currencies", [&](engine::EventCustom*) { seen = spy.records; });
        const size_t before = spy.records.size();
        menu->onXpBonusTouch(nullptr, kEnded);
        director->getEventDispatcher()->removeEventListener(listener);
        // Paid and given at the press, before anything moves; the counter
        // hears of it last.
        const std::vector<std::string> pressed(spy.records.begin() + before, spy.records.end());
        const std::vector<std::string> bought{"addPlutonium(-10)", "addXp(30)"};
        EXPECT_EQ(pressed, c.withFactor ? bought : std::vector<std::string>{});
        if (c.withFactor) { EXPECT_EQ(seen, spy.records); }
        for (size_t i = 0; i < c.xpCards.size(); ++i)
            EXPECT_EQ(cards->getCardXp(c.xpCards[i]), c.copies[i]) << c.xpCards[i];
        // Bought once.
        menu->onXpBonusTouch(nullptr, kEnded);
        EXPECT_EQ(spy.records.size(), before + pressed.size());
        EXPECT_FALSE(menu->getXpBonusButton()->isEnabled());
        GVFocusController::getInstance()->reset();
        leave();
    }
}

}  // namespace
