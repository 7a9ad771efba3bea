/*
 * Plays stages to their end and samples the end menu while it reveals itself, checking when its
 * buttons, stars, card row and tooltips appear. The base fixture supplies end(), which plays a
 * stage and returns its menu, and watch(), which records for each probe the moments its text
 * changed. reveal() starts that clock once the menu's content exists. Tests that need only the
 * finished picture pass no probes and then read the menu's nodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EndStageTestSupport.h"
#include "TapSupport.h"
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

// Allowed error on reveal times: 0.467 accepts 0.417 to 0.517. Stars light 0.4 apart, so one that
// came in its neighbour's turn would still fail.
constexpr float kSlack = 0.05f;

ValueVector names(std::initializer_list<const char*> list) {
    ValueVector out;
    for (const char* name : list) out.emplace_back(name);
    return out;
}

class MenuEndGameRevealTest : public end_stage_test::PlayedEndTest {
protected:
    void SetUp() override {
        PlayedEndTest::SetUp();
        // The tooltip settings sit on a singleton that outlives the test, so a test that
        // overwrites them would change the next one unless they are put back.
        savedTooltips = GameSettings::getInstance()->tooltipSettings;
    }
    void TearDown() override {
        PlayedEndTest::TearDown();
        GameSettings::getInstance()->tooltipSettings = savedTooltips;
    }
    // Watches the reveal from its start (the moment the content is built).
    std::vector<Changes> reveal(MenuEndGame* shown, float length,
                                const std::vector<std::function<std::string()>>& probes) {
        return watch(
            length, [shown] { return shown->isMenuCreated(); }, probes);
    }

    ValueMap savedTooltips;
};

TEST_F(MenuEndGameRevealTest, TheButtonsWaitForTheEndOfTheReveal) {
    struct Case {
        const char* name;
        const char* world;
        int stage;
        int lives;
        bool mission;
        float enabledAt;
    };
    const Case cases[] = {
        {"a campaign victory", "wasteland", 3, 10, false, 3.85f},
        {"a defeat", "testland", 1, 0, false, 0.167f + 0.4522f + 0.3f},
        {"a mission victory", "wasteland", 2, 5, true, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument, false, hands the menu back while its buttons are still off; when it
        // is left out, the buttons are already on.
        MenuEndGame* shown = end(c.world, c.stage, c.lives, c.mission ? missionOf(c.stage) : ValueMap{}, false);
        ASSERT_NE(shown, nullptr);
        const auto changes =
            reveal(shown, 4.5f, {[shown] {
                       // A close request before the end changes nothing.
                       if (!shown->getContinueButton()->isEnabled()) shown->hide();
                       return std::string(shown->getContinueButton()->isEnabled() ? "on" : "off");
                   }});
        // One change means off to on a single time: the starting value is not counted, and a
        // button that went off again would give two.
        ASSERT_EQ(changes[0].size(), 1u);
        EXPECT_NEAR(changes[0][0].first, c.enabledAt, kSlack);
        GVFocusController::getInstance()->reset();
    }
}

// Lives left decide the stars: 10 give three and 2 give one. The star sound, the confetti sound
// and the glow node's children are three separate counters that must step together.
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
        test::HeardSounds heard;
        ASSERT_TRUE(heard.start());
        MenuEndGame* shown = end("testland", 1, c.lives, {}, false);
        ASSERT_NE(shown, nullptr);
        const auto changes = reveal(
            shown, 2.0f,
            {[&heard] { return std::to_string(heard.count("vl_sfx_star")); },
             [&heard] { return std::to_string(heard.count("vl_sfx_3starsConfetti")); },
             [shown] {
                 // No glow node counts as zero children, so creating the node while it is still
                 // empty is not taken for a star.
                 return std::to_string(
                     shown->getStarGlow() != nullptr ? shown->getStarGlow()->getChildrenCount() : 0);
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
            EXPECT_TRUE(shown->getStar(place)->isVisible()) << "star " << place;
        }
        GVFocusController::getInstance()->reset();
        leaveStage();
        test::stopCaseSounds();
    }
}

// The scale is 0.8 at 1.33 and 1.0 at 2.16; 1.745 is halfway between them and gives the halfway
// scale 0.9. Wider screens stay at 1.0, as 2.5 shows.
TEST_F(MenuEndGameRevealTest, TheCardScaleFollowsTheScreenAspect) {
    EXPECT_NEAR(MenuEndGame::cardScaleForAspect(1.33f), 0.8f, 1e-3f);
    EXPECT_NEAR(MenuEndGame::cardScaleForAspect(1.745f), 0.9f, 1e-3f);
    EXPECT_FLOAT_EQ(MenuEndGame::cardScaleForAspect(2.16f), 1.0f);
    EXPECT_FLOAT_EQ(MenuEndGame::cardScaleForAspect(2.5f), 1.0f);
}

// Two of the eight slots are locked, leaving six deck cards, which with the hero make the seven
// glows expected. The hero comes first and the deck keeps its order.
TEST_F(MenuEndGameRevealTest, TheCardRowShowsTheHeroAndTheDeckWithoutItsLockedSlots) {
    cards->setDeck(names({"card_tower_archer", "card_tower_locked", "card_tower_barracks", "card_unit_soldier",
                          "card_squad_guards", "card_tactic_locked", "card_rain_of_fire",
                          "card_tactic_cluster_strike"}));
    cards->setEquippedHero("card_hero_aster");
    MenuEndGame* shown = end("testland", 1, 10, {}, false);
    ASSERT_NE(shown, nullptr);
    reveal(shown, 2.5f, {});
    // Every shown card has its glow, first in its bar's background.
    const auto& glows = shown->getMaxLevelGlows();
    ASSERT_EQ(glows.size(), 7u);
    EXPECT_EQ(glows.front()->getName(), "card_hero_aster");
    EXPECT_EQ(glows.back()->getName(), "card_tactic_cluster_strike");
    // At scale 1 the step is 130, so the hero's bar stands at -390 + 7 = -383 and the seventh at
    // 390 + 7 = 397.
    const float step = 130.0f * MenuEndGame::cardScaleForAspect(GVUtils::getFrameAspect().first);
    for (size_t k = 0; k < glows.size(); ++k) {
        // The bar sits 7 points right of its card; six deck cards centre the row.
        EXPECT_NEAR(glows[k]->getParent()->getPositionX(), -6 * step / 2 + k * step + 7, 1e-3f)
            << glows[k]->getName();
    }
}

// The longest row the campaign gives, the hero and a full deck of eight,
// stays inside a 16:9 window, icons and level bars alike.
TEST_F(MenuEndGameRevealTest, TheLongestCardRowStaysInsideTheWindow) {
    gameplay_test::ScopedScreen screen(director);
    cards->setDeck(names({"card_tower_archer", "card_tower_barracks", "card_tower_quake", "card_squad_guards",
                          "card_rain_of_fire", "card_tactic_cluster_strike", "card_reinforcement_melee",
                          "card_tactic_explosivekeg"}));
    MenuEndGame* shown = end("wasteland", 6, 10, {}, false);
    ASSERT_NE(shown, nullptr);
    reveal(shown, 3.0f, {});
    ASSERT_EQ(shown->getMaxLevelGlows().size(), 9u);
    const engine::Size window = director->getVisibleSize();
    ASSERT_NEAR(window.width / window.height, 1068.0f / 600.0f, 1e-3f);
    int pieces = 0;
    for (engine::Node* piece : shown->getCardArea()->getChildren()) {
        // Children that are not sprites are passed over. The count of 18 at the end proves the
        // sprites were there, since an empty loop would check nothing.
        if (dynamic_cast<engine::Sprite*>(piece) == nullptr) continue;
        ++pieces;
        const engine::Size size = piece->getContentSize();
        // Two opposite corners taken to world space give the piece's span with its parents' scale
        // and offset included. The min and max below are there because a mirrored piece would swap
        // left and right.
        const engine::Vec2 low = piece->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Vec2 high = piece->convertToWorldSpace(engine::Vec2(size.width, size.height));
        EXPECT_GE(std::min(low.x, high.x), 0.0f) << piece->getName();
        EXPECT_LE(std::max(low.x, high.x), window.width) << piece->getName();
    }
    EXPECT_EQ(pieces, 18) << "an icon and a bar for each card";
}

// The first stage lends the hand a hero of its own: the row shows that
// card, not the one the player has equipped.
TEST_F(MenuEndGameRevealTest, TheCardRowsHeroIsTheHandsHeroCard) {
    cards->setEquippedHero("card_hero_aster");
    MenuEndGame* shown = end("wasteland", 1, 10, {}, false);
    ASSERT_NE(shown, nullptr);
    reveal(shown, 2.5f, {});
    const auto& glows = shown->getMaxLevelGlows();
    ASSERT_FALSE(glows.empty());
    EXPECT_EQ(glows.front()->getName(), "card_epic_mad_marc");
}

TEST_F(MenuEndGameRevealTest, TheThirdStageLendsItsHarpoonersToTheCardRowOnce) {
    struct Case {
        const char* name;
        int stage;
        // The harpooners come with the first star: none won yet.
        bool locked;
        // Whether the stage lends them (another stage never does: the
        // hint is set by hand there).
        bool hint;
        bool shown;
    };
    const Case cases[] = {
        {"the third stage, harpooners not won yet", 3, true, true, true},
        {"the third stage, harpooners already won", 3, false, false, false},
        {"another stage", 2, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueMap settings = cards->getSettings();
        // The settings are copied, changed in one place and set back whole. With 1 star needed the
        // harpooners are still locked; with 0 they count as won from the start.
        settings["cards"].asValueMap()["tactic_harpooners"].asValueMap()["stars_needed"] = c.locked ? 1 : 0;
        cards->setSettings(settings);
        // The stage is played first because the hint belongs to it. The wrapper is needed because
        // a failed ASSERT inside playStage returns only from playStage.
        ASSERT_NO_FATAL_FAILURE(playStage(c.stage, {}));
        if (c.stage != 3) stage->setHarpoonersHint(c.hint);
        ASSERT_EQ(stage->isHarpoonersHint(), c.hint);
        endPlayedStage(10, [] { return true; });
        reveal(menu, 2.5f, {});
        const auto& glows = menu->getMaxLevelGlows();
        ASSERT_FALSE(glows.empty());
        EXPECT_EQ(glows.back()->getName() == "tactic_harpooners", c.shown);
        // The loan is taken once: the stage forgets it when the row shows it.
        EXPECT_EQ(stage->isHarpoonersHint(), c.hint && !c.shown);
        GVFocusController::getInstance()->reset();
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
        // Clears the record of completed levels, so the pass with 0 stars is a true first win
        // whatever came before; the replay then enters its 3 stars before the stage is played.
        campaign->load({});
        if (starsBefore > 0) campaign->setLevelCompleted("wasteland", 1, starsBefore);
        MenuEndGame* menu = end("wasteland", 1, 10, {}, false);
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
    }
}

}  // namespace
