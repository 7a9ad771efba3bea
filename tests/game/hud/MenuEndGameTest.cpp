/*
 * Checks what the end menu offers once a stage is over: rewards, result picture, banner, button
 * layout, XP bonus offer and the ways out. end() plays a stage with the given lives left and,
 * unless told otherwise, returns the menu with its buttons already enabled. The tests then call
 * the touch handlers directly and look for the outcome: a loading layer in the running scene when
 * the player leaves, or another menu under gui(). Tests that end several stages reset the focus
 * controller in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndStageTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/hud/GameMenuPauseConfirm.h"
#include "game/hud/MenuEndGame.h"
#include "game/hud/MenuEndGameBoosters.h"
#include "game/screens/frontend/GVLoadingLayer.h"
#include "game/screens/popups/UIMapRewardsMenu.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "game/uikit/GVUtils.h"

namespace {

using end_stage_test::Value;
using end_stage_test::ValueMap;
using end_stage_test::ValueVector;
using engine::Vec2;

constexpr int kEnded = 2;

class MenuEndGameTest : public end_stage_test::PlayedEndTest {
protected:
    static ValueMap offer(float chance, int price, const std::string& world = "testland") {
        return ValueMap{{"chance", Value(chance)},
                        {"plutonium", Value(ValueMap{{world, Value(price)}})},
                        {"asset", Value("xp_bonus_x2.png")},
                        {"xp_factor", Value(2)}};
    }
    // The result image has its frame's box and its skeleton drawn around
    // the image's point, where a frameless one would stand.
    static void expectSkeletonOnFrame(GVGameObject* image, engine::Size frame) {
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->getExoSkeleton(), nullptr);
        EXPECT_EQ(image->getContentSize().width, frame.width);
        EXPECT_EQ(image->getContentSize().height, frame.height);
        // Compared in world space because the two nodes have different origins: for a 120 by 100
        // image with a centred anchor, the skeleton's zero point has to fall on (60, 50) of the
        // image.
        const Vec2 origin = image->getExoSkeleton()->convertToWorldSpace(Vec2::ZERO);
        const Vec2 point = image->convertToWorldSpace(image->getAnchorPointInPoints());
        EXPECT_NEAR(origin.x, point.x, 0.01f);
        EXPECT_NEAR(origin.y, point.y, 0.01f);
    }
    // Null means no way out has been taken yet; the tests use it to tell an ignored request from
    // an accepted one. Only direct children of the scene are searched.
    GVLoadingLayer* loadingLayer() const {
        for (engine::Node* child : director->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<GVLoadingLayer*>(child)) return layer;
        }
        return nullptr;
    }
};

TEST_F(MenuEndGameTest, RewardsOfAWonCampaignStageAndAChallenge) {
    // The third stage pays 160 XP, 20 extra copies and 5 plutonium.
    MenuEndGame* menu = end("wasteland", 3, 7);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getStars(), 2);
    EXPECT_TRUE(menu->isFirstWin());
    EXPECT_EQ(menu->getStageXp(), 180);
    EXPECT_EQ(menu->getPlutoniumReward(), 5);
    EXPECT_EQ(menu->getUpgradeCards().count("card_tower_barracks"), 1u);
    // Every star fades in with its place; the third, not won, never lights
    // (the reveal test counts the stars that do).
    for (int place = 0; place < 3; ++place) EXPECT_TRUE(menu->getStar(place)->isVisible()) << place;
    EXPECT_EQ(menu->getBannerLabel()->getString(),
              MenuEndGame::bannerText("MENU_VICTORY_BANNER"));
    EXPECT_EQ(menu->getExitParams().at("recently_win").asBool(), true);
    GVFocusController::getInstance()->reset();

    // A mission without its own reward takes the default, in full the
    // first time.
    const ValueMap mission = missionOf(2);
    ASSERT_EQ(mission.count("plutonium"), 0u);
    // Read before the stage ends, because the reward is already in the balance when the menu is
    // returned.
    const int plutonium = currencies->getPlutonium();
    menu = end("wasteland", 2, 3, mission);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPlutoniumReward(), challenges->getPlutoniumDefault());
    EXPECT_EQ(currencies->getPlutonium(), plutonium + challenges->getPlutoniumDefault());
    // The helmet of a won challenge carries its sparks, unlit, up and to
    // the left of the helmet's point.
    expectSkeletonOnFrame(menu->getResultImage(), engine::Size(120, 100));
    ASSERT_NE(menu->getHelmetSparks(), nullptr);
    EXPECT_EQ(menu->getHelmetSparks()->getParent(), menu->getResultImage());
    // The offset is measured from the skeleton's position, which stands on the image's point, so a
    // change of frame size leaves it at 40 left and 30 up.
    EXPECT_EQ(menu->getHelmetSparks()->getPosition() - menu->getResultImage()->getExoSkeleton()->getPosition(),
              Vec2(-40, 30));
    EXPECT_EQ(menu->getHelmetSparks()->getOpacity(), 0);
    EXPECT_FALSE(menu->getRetryButton()->isVisible());
    EXPECT_EQ(menu->getContinueButton()->getPosition(), Vec2(0, 0));
    const ValueMap params = menu->getExitParams();
    EXPECT_EQ(params.at("menu").asString(), "missions");
    EXPECT_EQ(params.at("challenge_id").asInt(), mission.at("challenge_id").asInt());
    EXPECT_EQ(params.at("level").asInt(), 2);
}

// A lost stage swaps the two buttons: continue at -110 and retry at 110, where a win without an
// offer has them the other way round.
TEST_F(MenuEndGameTest, ADefeatPutsContinueOnTheLeftAndSaysSoInUpperCase) {
    MenuEndGame* menu = end("testland", 1, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isStageLost());
    expectSkeletonOnFrame(menu->getResultImage(), engine::Size(140, 120));
    EXPECT_EQ(menu->getContinueButton()->getPosition(), Vec2(-110, 0));
    EXPECT_EQ(menu->getRetryButton()->getPosition(), Vec2(110, 0));
    EXPECT_TRUE(menu->getContinueButton()->isEnabled());
    EXPECT_TRUE(menu->getRetryButton()->isEnabled());
    EXPECT_FALSE(menu->getXpBonusButton()->isVisible());
    const std::string banner = menu->getBannerLabel()->getString();
    EXPECT_EQ(banner, MenuEndGame::bannerText("MENU_DEFEAT_BANNER"));
    // Matching bannerText() alone would not prove upper case, as it could return the same
    // mixed-case text; comparing the banner with its own upper case does.
    EXPECT_EQ(banner, GVUtils::toUpperCase(banner));
    EXPECT_EQ(menu->getBannerLabel()->getRenderingFontSize(), 80.0f);
    EXPECT_FALSE(menu->getExitParams().at("recently_win").asBool());
    EXPECT_EQ(menu->getExitParams().count("challenge_id"), 0u);
}

// Same defeat as in the test above, where the font size is 80; only the language differs, and it
// is set before the menu is built.
TEST_F(MenuEndGameTest, ArabicBannersAreSmaller) {
    GameSave::getInstance()->setLanguage(GVUtils::kLanguageArabic);
    MenuEndGame* menu = end("testland", 1, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getBannerLabel()->getRenderingFontSize(), 50.0f);
}

// An offer is reached when the draw falls below its chance, and affordable when the plutonium held
// covers its price in that world. Of those passing both, the smallest chance wins.
TEST_F(MenuEndGameTest, TheXpBonusOfferIsTheRarestAffordableOneTheDrawReaches) {
    const ValueVector offers{Value(offer(0.3f, 20)), Value(offer(0.5f, 50)),
                             Value(offer(0.8f, 10))};
    struct Case {
        const char* name;
        float r;
        int held;
        const char* world;
        float chance;  // of the offer taken; 0: none
    };
    // Traced for the first case: 0.42 misses 0.3 but reaches 0.5 and 0.8; 0.5 costs 50 with 30
    // held, so 0.8 at 10 is taken. In the desert no offer has a price, which counts as free, so
    // the rarer of the two reached, 0.5, is taken with nothing held.
    for (const Case& c : {
             Case{"the 0.3 offer is out of reach, 0.5 too dear", 0.42f, 30, "testland", 0.8f},
             Case{"the rarest one reached and paid", 0.2f, 30, "testland", 0.3f},
             Case{"the rarest one too dear", 0.2f, 15, "testland", 0.8f},
             Case{"a draw above every chance", 0.9f, 100, "testland", 0.0f},
             Case{"nothing affordable", 0.1f, 5, "testland", 0.0f},
             Case{"a world without prices pays nothing", 0.42f, 0, "desert", 0.5f},
         }) {
        SCOPED_TRACE(c.name);
        ValueMap chosen;
        const bool taken = MenuEndGame::chooseXpBonusOffer(offers, c.r, c.held, c.world, chosen);
        EXPECT_EQ(taken, c.chance > 0);
        if (taken) { EXPECT_FLOAT_EQ(chosen.at("chance").asFloat(), c.chance); }
    }
    // Both offers are reached and affordable with the same chance; the price of 1 shows that the
    // first in the list wins.
    const ValueVector ties{Value(offer(0.5f, 1)), Value(offer(0.5f, 2))};
    ValueMap chosen;
    ASSERT_TRUE(MenuEndGame::chooseXpBonusOffer(ties, 0.1f, 10, "testland", chosen));
    EXPECT_EQ(chosen.at("plutonium").asValueMap().at("testland").asInt(), 1);
}

// The sample's offers: the dearer triple XP for the rarer draws, double XP
// for every other; the player holds plutonium for either.
TEST_F(MenuEndGameTest, AnOfferMovesTheButtonsAsideExceptOnTheFirstWastelandStages) {
    struct Case {
        std::string world;
        int stage;
        bool offered;
    };
    // Stages 5 and 6 of the wasteland mark the border: the offer begins at the sixth. In the other
    // world it is there from the first stage.
    for (const Case& c : {Case{"testland", 1, true}, Case{"wasteland", 1, false},
                          Case{"wasteland", 5, false}, Case{"wasteland", 6, true}}) {
        SCOPED_TRACE(c.world + " " + std::to_string(c.stage));
        // Starts each case from 30 plutonium. Without the reset, what earlier cases left would add
        // up, and the check below that a purchase leaves less than 30 could fail.
        currencies->load({});
        currencies->addPlutonium(30, "");
        MenuEndGame* menu = end(c.world, c.stage, 10);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->isXpBonusAvailable(), c.offered);
        EXPECT_EQ(menu->getXpBonusButton()->isVisible(), c.offered);
        EXPECT_EQ(menu->getXpBonusButton()->isEnabled(), c.offered);
        if (c.offered) {
            // Retry moves from -110 to 40 and continue from 110 to 225, making room for the
            // offer's button.
            EXPECT_EQ(menu->getRetryButton()->getPosition(), Vec2(40, 0));
            EXPECT_EQ(menu->getContinueButton()->getPosition(), Vec2(225, 0));
            // The button carries no title: the offer's own picture, from
            // the bundle, and its price below.
            EXPECT_EQ(menu->getXpBonusButton()->getTitleText(), "");
            const std::string asset = menu->getXpBonusOffer().at("asset").asString();
            engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(asset);
            ASSERT_NE(frame, nullptr) << asset;
            ASSERT_NE(menu->getXpBonusIcon(), nullptr);
            EXPECT_EQ(menu->getXpBonusIcon()->getParent(), menu->getXpBonusButton());
            EXPECT_TRUE(menu->getXpBonusIcon()->isFrameDisplayed(frame));
            ASSERT_NE(menu->getXpBonusPriceLabel(), nullptr);
            const int price = menu->getXpBonusOffer().at("plutonium").asValueMap().at(c.world).asInt();
            EXPECT_EQ(menu->getXpBonusPriceLabel()->getString(), std::to_string(price));
            // Bought once: the button goes off.
            menu->onXpBonusTouch(nullptr, kEnded);
            EXPECT_FALSE(menu->getXpBonusButton()->isEnabled());
            EXPECT_LT(currencies->getPlutonium(), 30) << "paid";
        } else {
            EXPECT_EQ(menu->getRetryButton()->getPosition(), Vec2(-110, 0));
            EXPECT_EQ(menu->getContinueButton()->getPosition(), Vec2(110, 0));
        }
        GVFocusController::getInstance()->reset();
    }
    // No card to share the XP with (the hero at its last level, the deck
    // empty): no offer either.
    const std::string hero = cards->getEquippedHero();
    cards->load({{"cards", Value(ValueMap{{hero, Value(ValueMap{{"level", Value(cards->getMaxLevel(hero))},
                                                                {"purchased", Value(1)}})}})}});
    cards->setDeck(ValueVector{Value("card_tower_locked")});
    // The plutonium is there and the same stage had an offer in the first case above, so only the
    // lack of a card to level can explain the missing offer.
    currencies->addPlutonium(30, "");
    MenuEndGame* menu = end("testland", 1, 10);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isXpBonusAvailable());
}

TEST_F(MenuEndGameTest, ACloseRequestLeavesOnlyOnceTheButtonsAreEnabled) {
    MenuEndGame* menu = end("testland", 1, 0, {}, false);
    ASSERT_NE(menu, nullptr);
    // Both ways of leaving are tried while the buttons are off; neither may start loading.
    menu->hide();
    menu->onContinueTouch(nullptr, kEnded);
    EXPECT_EQ(loadingLayer(), nullptr) << "the buttons are still disabled";
    seconds(0.5f);
    menu->hide();
    EXPECT_EQ(loadingLayer(), nullptr) << "the defeat is still being revealed";
    // Brings the wait to 1.5. A defeat enables its buttons about 0.92 after the content is built,
    // so the try at 0.5 comes too early and this one late enough.
    seconds(1.0f);
    menu->hide();
    GVLoadingLayer* loading = loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getToScene(), kSceneMap);
    EXPECT_EQ(loading->getParams().at("world").asString(), "testland");
    EXPECT_EQ(loading->getParams().at("level").asInt(), 1);
    EXPECT_FALSE(menu->getContinueButton()->isEnabled());
    EXPECT_FALSE(menu->getRetryButton()->isEnabled());
}

// Cards the stage gave are shown again in the rewards recap: continue fades
// the stars out, opens the recap over the stage and hides the menu; the
// recap then takes the player to the map. A stage that gave none leaves at
// once.
TEST_F(MenuEndGameTest, ContinueAfterAStageThatGaveCardsOpensTheRewardsRecap) {
    ASSERT_NO_FATAL_FAILURE(playStage(1, {}, "testland"));
    // Has to come between playing and ending: the stage must exist to hold the data, and the
    // menu's reward list is filled from it when the stage ends.
    stage->setNewCardsData(ValueMap{{"pre_wave2", Value("card_tower_archer")}});
    endPlayedStage(7, [] { return true; });
    // A campaign victory enables its buttons only at 3.85, and a continue touch before that is
    // ignored.
    seconds(4.5f);
    ASSERT_EQ(menu->getRewardList().size(), 1u);
    menu->onContinueTouch(nullptr, kEnded);
    EXPECT_EQ(loadingLayer(), nullptr);
    seconds(0.9f);
    auto* recap = dynamic_cast<UIMapRewardsMenu*>(gui()->getChildByName("UIMapRewardsMenu"));
    ASSERT_NE(recap, nullptr);
    // The largest 32-bit signed integer, so no sibling can have a higher order than the recap.
    EXPECT_EQ(recap->getLocalZOrder(), 2147483647);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(recap->getRecapList().size(), 1u);
    EXPECT_EQ(recap->getRecapList()[0].type, "card_tower_archer");
    EXPECT_TRUE(recap->getRecapList()[0].isNew);
    seconds(1.5f);
    ASSERT_TRUE(recap->getExitButton()->isEnabled());
    // The way out is now the recap's own: closing it starts the loading, with the finished stage's
    // level still in the parameters.
    recap->hide();
    GVLoadingLayer* loading = loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getToScene(), kSceneMap);
    EXPECT_EQ(loading->getParams().at("level").asInt(), 1);
}

TEST_F(MenuEndGameTest, RetryAsksForConfirmationOrOffersTheBoosters) {
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings(played_stage_test::bundleSettings("boosters_settings.plist"));
    struct Case {
        const char* name;
        std::string world;
        int stage;
        int lives;
        bool mission;
        bool boosterHeld;
        const char* opens;
    };
    // The last case is the one that opens the boosters. The three defeats before it each change
    // one thing of it: the stage is the first, it is a mission, or no booster is held. Each alone
    // is enough to fall back to the confirmation.
    const Case cases[] = {
        {"after a win", "testland", 1, 8, false, true, "GameMenuPauseConfirm"},
        {"a lost first stage", "wasteland", 1, 0, false, true, "GameMenuPauseConfirm"},
        {"a lost mission", "wasteland", 2, 0, true, true, "GameMenuPauseConfirm"},
        {"no booster to take", "wasteland", 2, 0, false, false, "GameMenuPauseConfirm"},
        {"a lost stage with boosters", "wasteland", 2, 0, false, true, "MenuEndGameBoosters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the booster added by the case before, which would otherwise spoil the case that
        // holds none.
        boosters->reset();
        if (c.boosterHeld) boosters->addBoosterQuantity("power", 1);
        MenuEndGame* menu = end(c.world, c.stage, c.lives, c.mission ? missionOf(c.stage) : ValueMap{});
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(stage->getCurrentMenu(), menu) << "the end of the stage is the current menu";
        menu->onRetryTouch(nullptr, kEnded);
        engine::Node* opened = gui()->getChildByName(c.opens);
        ASSERT_NE(opened, nullptr);
        // The cast fails for the boosters menu, so these two checks run only for the confirmation,
        // which must be set to restart.
        if (auto* confirm = dynamic_cast<GameMenuPauseConfirm*>(opened)) {
            EXPECT_EQ(confirm->getConfiguration(), "restart");
            EXPECT_EQ(stage->getCurrentMenu(), confirm) << "the confirmation takes over";
        }
        EXPECT_EQ(gui()->getChildByName("MenuEndGame"), menu) << "the menu stays underneath";
        GVFocusController::getInstance()->reset();
    }
}

}  // namespace
