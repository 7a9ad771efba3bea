#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EndStageTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/text/Label.h"
#include "game/hud/MenuEndGame.h"
#include "game/meta/CardManager.h"
#include "game/settings/GameSettings.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUITooltip.h"
#include "game/uikit/GVUtils.h"

namespace {

using end_stage_test::Value;
using end_stage_test::ValueMap;
using end_stage_test::ValueVector;

constexpr float kSlack = 0.05f;

ValueVector names(std::initializer_list<const char*> list) {
    ValueVector out;
    for (const char* name : list) out.emplace_back(name);
    return out;
}

class MenuEndGameRevealTest : public end_stage_test::EndStageTest {
protected:
    void SetUp() override {
        EndStageTest::SetUp();
        savedTooltips = GameSettings::getInstance()->tooltipSettings;
        cards->setSettings(ValueMap{{"deck", Value(names({"card_a"}))}});
        cards->load(ValueMap{});
    }
    void TearDown() override {
        EndStageTest::TearDown();
        GameSettings::getInstance()->tooltipSettings = savedTooltips;
    }
    MenuEndGame* end() {
        stage->showEndGameMenu();
        return dynamic_cast<MenuEndGame*>(gui->getChildByName("MenuEndGame"));
    }
    // Watches the reveal from its start (the moment the content is built).
    std::vector<Changes> reveal(MenuEndGame* menu, float seconds,
                                const std::vector<std::function<std::string()>>& probes) {
        return watch(
            seconds, [menu] { return menu->isMenuCreated(); }, probes);
    }
    int soundsNamed(const std::string& name) const {
        return static_cast<int>(std::count(spy.sounds.begin(), spy.sounds.end(), name));
    }

    CardManager* cards = CardManager::getInstance();
    ValueMap savedTooltips;
};

TEST_F(MenuEndGameRevealTest, TheButtonsWaitForTheEndOfTheReveal) {
    struct Case {
        const char* name;
        int lives;
        ValueMap challenge;
        float enabledAt;
    };
    const Case cases[] = {
        {"a campaign victory", 10, {}, 3.85f},
        {"a defeat", 0, {}, 0.167f + 0.4522f + 0.3f},
        {"a challenge victory", 5, ValueMap{{"challenge_id", Value(12)}}, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy = end_stage_test::SpyServices();
        spy.rewards = ValueMap{{"xp", Value(20)}, {"plutonium", Value(4)}};
        spy.plutoniumDefault = 10;
        enter("testland", 4, c.lives, c.challenge);
        MenuEndGame* menu = end();
        ASSERT_NE(menu, nullptr);
        const auto changes =
            reveal(menu, 4.5f, {[menu] {
                       // A close request before the end changes nothing.
                       if (!menu->getContinueButton()->isEnabled()) menu->hide();
                       return std::string(menu->getContinueButton()->isEnabled() ? "on" : "off");
                   }});
        ASSERT_EQ(changes[0].size(), 1u);
        EXPECT_NEAR(changes[0][0].first, c.enabledAt, kSlack);
        GVFocusController::getInstance()->reset();
        leave();
    }
}

TEST_F(MenuEndGameRevealTest, EachStarWonLightsInTurnWithItsConfetti) {
    struct Case {
        const char* name;
        int lives;
        std::vector<float> starTimes;
    };
    const Case cases[] = {
        {"three stars", 10, {0.467f, 0.867f, 1.267f}},
        {"one star", 2, {0.467f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy = end_stage_test::SpyServices();
        enter("testland", 4, c.lives);
        MenuEndGame* menu = end();
        ASSERT_NE(menu, nullptr);
        const auto changes = reveal(
            menu, 2.0f,
            {[this] { return std::to_string(soundsNamed("vl_sfx_star")); },
             [this] { return std::to_string(soundsNamed("vl_sfx_3starsConfetti")); },
             [menu] {
                 return std::to_string(
                     menu->getStarGlow() != nullptr ? menu->getStarGlow()->getChildrenCount() : 0);
             }});
        for (size_t probe = 0; probe < 3; ++probe) {
            ASSERT_EQ(changes[probe].size(), c.starTimes.size()) << "probe " << probe;
            for (size_t k = 0; k < c.starTimes.size(); ++k) {
                EXPECT_NEAR(changes[probe][k].first, c.starTimes[k], kSlack);
            }
        }
        // Every star has faded in with its place; only the stars won lit
        // (the probes above), the others keep their empty first pose.
        for (int place = 0; place < 3; ++place) {
            EXPECT_TRUE(menu->getStar(place)->isVisible()) << "star " << place;
        }
        GVFocusController::getInstance()->reset();
        leave();
    }
}

TEST_F(MenuEndGameRevealTest, TheCardScaleFollowsTheScreenAspect) {
    EXPECT_NEAR(MenuEndGame::cardScaleForAspect(1.33f), 0.8f, 1e-3f);
    EXPECT_NEAR(MenuEndGame::cardScaleForAspect(1.745f), 0.9f, 1e-3f);
    EXPECT_FLOAT_EQ(MenuEndGame::cardScaleForAspect(2.16f), 1.0f);
    EXPECT_FLOAT_EQ(MenuEndGame::cardScaleForAspect(2.5f), 1.0f);
}

TEST_F(MenuEndGameRevealTest, TheCardRowShowsTheHeroAndTheDeckWithoutItsLockedSlots) {
    cards->setDeck(names({"card_a", "card_tower_locked", "card_b", "card_c", "card_d",
                          "card_tactic_locked", "card_e", "card_f"}));
    cards->setEquippedHero("card_hero");
    spy.rewards = ValueMap{{"xp", Value(20)}};
    enter("testland", 4, 10);
    gui->createPowerController({});
    MenuEndGame* menu = end();
    ASSERT_NE(menu, nullptr);
    reveal(menu, 2.5f, {});
    // Every shown card has its glow, first in its bar's background.
    const auto& glows = menu->getMaxLevelGlows();
    ASSERT_EQ(glows.size(), 7u);
    EXPECT_EQ(glows.front()->getName(), "card_hero");
    EXPECT_EQ(glows.back()->getName(), "card_f");
    const float step = 130.0f * MenuEndGame::cardScaleForAspect(GVUtils::getFrameAspect().first);
    for (size_t k = 0; k < glows.size(); ++k) {
        // The bar sits 7 points right of its card; six deck cards centre the row.
        EXPECT_NEAR(glows[k]->getParent()->getPositionX(), -6 * step / 2 + k * step + 7, 1e-3f)
            << glows[k]->getName();
    }
}

// The first stage lends the hand a hero of its own: the row shows that
// card, not the one the player has equipped.
TEST_F(MenuEndGameRevealTest, TheCardRowsHeroIsTheHandsHeroCard) {
    cards->setEquippedHero("card_hero");
    spy.rewards = ValueMap{{"xp", Value(20)}};
    enter("wasteland", 1, 10);
    gui->createPowerController({});
    MenuEndGame* menu = end();
    ASSERT_NE(menu, nullptr);
    reveal(menu, 2.5f, {});
    const auto& glows = menu->getMaxLevelGlows();
    ASSERT_FALSE(glows.empty());
    EXPECT_EQ(glows.front()->getName(), "card_epic_mad_marc");
}

TEST_F(MenuEndGameRevealTest, TheThirdStageLendsItsHarpoonersToTheCardRowOnce) {
    struct Case {
        const char* name;
        int stage;
        bool hint;
        bool shown;
    };
    const Case cases[] = {
        {"the third stage, harpooners not won yet", 3, true, true},
        {"the third stage, harpooners already won", 3, false, false},
        {"another stage", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy = end_stage_test::SpyServices();
        spy.rewards = ValueMap{{"xp", Value(20)}};
        enter("wasteland", c.stage, 10);
        stage->setHarpoonersHint(c.hint);
        MenuEndGame* menu = end();
        ASSERT_NE(menu, nullptr);
        reveal(menu, 2.5f, {});
        const auto& glows = menu->getMaxLevelGlows();
        ASSERT_FALSE(glows.empty());
        EXPECT_EQ(glows.back()->getName() == "tactic_harpooners", c.shown);
        // The loan is taken once: the stage forgets it when the row shows it.
        EXPECT_EQ(stage->isHarpoonersHint(), c.hint && !c.shown);
        GVFocusController::getInstance()->reset();
        leave();
    }
}

TEST_F(MenuEndGameRevealTest, OnlyTheFirstWinOfTheFirstStageExplainsStarsAndXp) {
    GameSettings::getInstance()->tooltipSettings = ValueMap{
        {"tooltip_tutorial",
         Value(ValueMap{
             {"main_text",
              Value(ValueMap{{"font", Value(ValueMap{{"name", Value("DejaVuSans-Bold.ttf")},
                                                     {"size", Value(13)}})}})}})}};
    for (const int starsBefore : {0, 3}) {
        SCOPED_TRACE(starsBefore == 0 ? "the first win" : "a replay");
        spy = end_stage_test::SpyServices();
        spy.stageStars = starsBefore;
        spy.rewards = ValueMap{{"xp", Value(20)}, {"plutonium", Value(4)}};
        enter("wasteland", 1, 10);
        MenuEndGame* menu = end();
        ASSERT_NE(menu, nullptr);
        reveal(menu, 4.0f, {});
        if (starsBefore == 0) {
            ASSERT_NE(menu->getStarsTooltip(), nullptr);
            ASSERT_NE(menu->getXpTooltip(), nullptr);
            EXPECT_TRUE(menu->getStarsTooltip()->isVisible());
            EXPECT_EQ(menu->getStarsTooltip()->getMainLabel()->getString(),
                      GVUtils::getLocalizedString("UI_TOOLTIP_STARS_DESC"));
            EXPECT_EQ(menu->getXpTooltip()->getMainLabel()->getString(),
                      GVUtils::getLocalizedString("UI_TOOLTIP_XP_DESC"));
        } else {
            EXPECT_EQ(menu->getStarsTooltip(), nullptr);
            EXPECT_EQ(menu->getXpTooltip(), nullptr);
        }
        GVFocusController::getInstance()->reset();
        leave();
    }
}

}  // namespace
