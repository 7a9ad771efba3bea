// A card's cooldowns, the challenge modes it follows and the slow motion
// of an aimed card, on the sample stage.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PowersTestSupport.h"
#include "engine/text/Label.h"
#include "game/hud/GVGameHud.h"
#include "game/meta/GameBoosters.h"
#include "game/settings/GameSettings.h"
#include "engine/base/ValueLookup.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "game/uikit/GVExoSkeletonNode.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/ActionProgressTimer.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/Texture2D.h"
#include "game/uikit/GVUITooltip.h"

namespace powers_test {
namespace {

class HandCooldownTest : public HandStageTest {
protected:
    // Runs frames until the card's bar has run for real (its poll ended).
    void runUntilRunning(GVPowerCard* card, float limit = 1.0f) {
        for (float t = 0.0f; t < limit && card->isCooldownWaiting(); t += 1.0f / 60.0f) {
            director->mainLoop(1.0f / 60.0f);
        }
    }
};

TEST_F(HandCooldownTest, ReducingARunningCooldownKeepsTheBarsSpeed) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card"})));
    setMoney(0, 100);
    GVPowerCard* card = cardOf("unit_card");
    card->startCooldown(10.0f, 100.0f);
    runUntilRunning(card);
    ASSERT_FALSE(card->isCooldownWaiting());
    while (card->getCooldownBar()->getPercentage() > 55.0f) director->mainLoop(1.0f / 60.0f);
    ASSERT_GT(card->getCooldownBar()->getPercentage(), 50.0f);

    card->reduceCooldown(3.0f);
    runUntilRunning(card);
    ASSERT_NE(card->getCooldownAction(), nullptr);
    EXPECT_FLOAT_EQ(card->getCooldownAction()->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(card->getCooldownAction()->getFromPercentage(), 20.0f);
    EXPECT_FALSE(card->isReady());

    card->reduceCooldown(10.0f);
    EXPECT_TRUE(card->isReady()) << "more than what is left ends it";
    EXPECT_FALSE(card->getCooldownBar()->isVisible());
}

// The veil over a cooling card is the card's face (its background and
// picture) drawn once into a texture of the face's size by the card's first
// frame; the bar only crops it.
TEST_F(HandCooldownTest, TheVeilIsTheFaceDrawnIntoATextureOfItsSize) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card"})));
    run(0.1f);
    render_test::waitForGpu();
    for (const char* id : {"unit_card", "hero_card"}) {
        SCOPED_TRACE(id);
        GVPowerCard* card = cardOf(id);
        ASSERT_NE(card, nullptr);
        engine::Texture2D* texture = card->getCooldownBar()->getSprite()->getTexture();
        ASSERT_NE(texture, nullptr);
        const engine::Size face = card->isHeroCard() ? card->getContentSize()
                                                     : card->getTopSprite()->getContentSize();
        const int wide = texture->getPixelsWide();
        const int high = texture->getPixelsHigh();
        EXPECT_NEAR(texture->getContentSize().width, face.width, 1.0f);
        EXPECT_NEAR(texture->getContentSize().height, face.height, 1.0f);
        const render_test::Bytes pixels = render_test::readBack(texture);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(wide) * high * 4);
        EXPECT_GT(render_test::pixelAt(pixels, wide, wide / 2, high / 2)[3], 200)
            << "the face is drawn where the veil darkens it";
    }
}

// A power's tooltip closes with its hide effect; with the stretch effect
// only the box fades, so the tooltip is made invisible once it ends.
TEST_F(HandCooldownTest, ClosingAPowersTooltipFadesItOutAndForgetsIt) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card"})));
    GVPowerCard* card = cardOf("unit_card");
    card->closeTooltip();
    EXPECT_EQ(card->getTooltip(), nullptr) << "nothing to close";
    GVUITooltip* tooltip = GVUITooltip::createWithText(
        "next_wave_tooltip", engine::Size(150.0f, 0.0f), "text", "Freeroad Regular.ttf", 16,
        engine::Color3B::WHITE, 0, Vec2::ZERO, 25.0f, 25.0f, Vec2(0.5f, 0.0f), Vec2::ZERO, 3);
    ASSERT_NE(tooltip, nullptr);
    stage->getLayerGUI()->addChild(tooltip);
    tooltip->show(false);
    card->setTooltip(tooltip);
    card->closeTooltip();
    EXPECT_EQ(card->getTooltip(), nullptr);
    EXPECT_TRUE(tooltip->isVisible()) << "it fades first";
    run(0.5f);
    EXPECT_FALSE(tooltip->isVisible());
    tooltip->removeFromParent();
}

TEST_F(HandCooldownTest, TheFirstFightStartsTacticsAtNinetyPercentButNotTheHero) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card", "tower_a"})));
    setMoney(500, 100);
    stage->setCurrentWaveNumber(1);
    director->getEventDispatcher()->dispatchCustomEvent("on_fight");
    GVPowerCard* tactic = cardOf("unit_card");
    EXPECT_FALSE(tactic->isReady());
    EXPECT_FLOAT_EQ(tactic->getCooldownStartPercent(), 90.0f);
    runUntilRunning(tactic);
    ASSERT_NE(tactic->getCooldownAction(), nullptr);
    EXPECT_FLOAT_EQ(tactic->getCooldownAction()->getDuration(), 5.0f);
    EXPECT_TRUE(hand->getHeroCard()->isReady());
    EXPECT_FLOAT_EQ(tactic->getCooldownAction()->getToPercentage(), 10.0f)
        << "the bar empties to a tenth, then the card is ready";
}

TEST_F(HandCooldownTest, AnUnpayableLimitedCardsBarWaitsUntilItCanBePaid) {
    // A limited card waits for the oil; an unlimited one is always in play
    // (its drop is refused at play time), so its time runs at once.
    for (const auto& [id, waits] : {std::pair{"unit_card", true}, std::pair{"object_card", false}}) {
        SCOPED_TRACE(id);
        ASSERT_NO_FATAL_FAILURE(enter(ids({id})));
        setMoney(0, 0);
        GVPowerCard* card = cardOf(id);
        card->startCooldown(4.0f, 100.0f);
        run(1.0f);
        EXPECT_EQ(card->isCooldownWaiting(), waits);
        if (waits) {
            EXPECT_FLOAT_EQ(card->getCooldownBar()->getPercentage(), 100.0f);
        } else {
            EXPECT_LT(card->getCooldownBar()->getPercentage(), 100.0f);
        }
        setMoney(0, card->getCost());
        run(0.1f);
        EXPECT_FALSE(card->isCooldownWaiting());
        run(4.0f);
        EXPECT_TRUE(card->isReady());
        EXPECT_TRUE(card->isEnabledLook());
        gameplay_test::dropStage(director, scene, stage);
        stage = nullptr;
    }
}

class HandPriceTest : public HandStageTest {};

// A card a booster improves wears the looping ring over its picture, and
// goes grey with the rest of its face.
TEST_F(HandPriceTest, ABoostedCardWearsTheBoostersRing) {
    GameBoosters* boosters = GameBoosters::getInstance();
    boosters->setSettings({{"types", Value(ValueMap{{"tactics_cooldown",
                                                     Value(ValueMap{{"max_time", Value(36000)}})}})}});
    boosters->addBoosterTime("tactics_cooldown", 3600, "unit_card");
    enter(ids({"unit_card", "object_card"}));
    boosters->clearActiveBoosters(true);
    boosters->clearStageBoosters();
    boosters->setSettings({});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(cardOf("object_card")->getBoostAnimation(), nullptr);
    GVPowerCard* card = cardOf("unit_card");
    GVGameObject* ring = card->getBoostAnimation();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->hasAnimation("cardingame"));
    EXPECT_NE(ring->getActionManager()->getNumberOfRunningActionsInTarget(ring), 0u) << "it loops";
    EXPECT_EQ(ring->getParent(), card->getPortraitSprite());
    setMoney(0, 0);
    EXPECT_FALSE(card->isEnabledLook());
    // The ring's skeleton body takes the grey program.
    ASSERT_NE(ring->getExoSkeleton(), nullptr);
    const engine::backend::ProgramState* shading = ring->getExoSkeleton()->getProgramState();
    ASSERT_NE(shading, nullptr);
    EXPECT_EQ(shading->getProgram()->getProgramType(), engine::backend::ProgramType::GRAY_SCALE);
}

// A tactic whose info names a unit to merge shows that unit's stat lines
// at the card's level, under the card's own entries.
TEST_F(HandPriceTest, ATacticsInfoCarriesItsMergeUnitsLines) {
    ValueMap settings = testCards();
    settings["cards"].asValueMap()["unit_card"].asValueMap()["info"] =
        ValueMap{{"merge_unit_info", Value("info_unit")}, {"health", Value("own")}};
    CardManager::getInstance()->setSettings(settings);
    GameSettings::getInstance()->unitsSettings["info_unit"] =
        ValueMap{{"health", Value(ValueVector{Value(40), Value(50)})}};
    enter(ids({"unit_card"}));
    ASSERT_FALSE(HasFatalFailure());
    GVPowerCard* card = cardOf("unit_card");
    const ValueMap info = card->getInfoData();
    EXPECT_EQ(engine::valueAt(info, "health").asInt(), card->getLevel() == 1 ? 40 : 50);
    EXPECT_EQ(engine::mapOf(engine::valueAt(info, "basic_info")).at("health").asString(), "own");
    EXPECT_TRUE(engine::isPresent(engine::valueAt(info, "card_cooldown")));
}

TEST_F(HandPriceTest, ACardIsGreyExactlyWhileThePlayerCannotPayIt) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"tower_a", "unit_card", "object_card", "sky_card"})));
    struct Case {
        const char* id;
        int gold;
        int oil;
        bool enabled;
        bool pays;
    };
    // One short of the price and the price itself, in the currency the
    // card is paid in; the other currency does not matter. A limited card
    // (unit_card, tower_a) is grey while it cannot be paid; an unlimited
    // tactic stays enabled and only its drop is refused.
    for (const Case& c : {Case{"object_card", 500, 14, true, false}, Case{"object_card", 0, 15, true, true},
                          Case{"sky_card", 500, 24, true, false}, Case{"sky_card", 0, 25, true, true},
                          Case{"unit_card", 500, 9, false, false}, Case{"unit_card", 0, 10, true, true},
                          Case{"tower_a", 69, 500, false, false}, Case{"tower_a", 70, 0, true, true},
                          Case{"hero_card", 0, 0, true, true}}) {
        SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.gold) + " gold and " +
                     std::to_string(c.oil) + " oil");
        setMoney(c.gold, c.oil);
        GVPowerCard* card = cardOf(c.id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->isEnabledLook(), c.enabled);
        EXPECT_EQ(card->canPay(), c.pays);
    }
}

TEST_F(HandPriceTest, TheHudShowsTheOilCounterWhenACardInTheHandIsPaidInOil) {
    struct Case {
        const char* name;
        ValueVector deck;
        ValueMap challenge;
        bool oil;
    };
    const Case cases[] = {
        {"towers only", ids({"tower_a", "tower_b"}), {}, false},
        {"a tactic paid in oil", ids({"tower_a", "sky_card"}), {}, true},
        {"tactics out of play", ids({"tower_a", "sky_card"}),
         ValueMap{{"challenge_mode", Value("only_towers")}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(enter(c.deck, c.challenge));
        GVGameHud* hud = stage->getLayerGUI()->getGameHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->isOilUsed(), c.oil);
        EXPECT_EQ(hud->getOilLabel()->isVisible(), c.oil);
        gameplay_test::dropStage(director, scene, stage);
        stage = nullptr;
    }
}

TEST_F(HandCooldownTest, TheSlowMotionRampRunsInGameTime) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card"})));
    GVPowerCard* card = cardOf("unit_card");
    // The bundle's drag settings slow the game to half and hold it for one
    // second of game time.
    ASSERT_FLOAT_EQ(card->getTimeScale(), 0.5f);
    ASSERT_FLOAT_EQ(card->getSlowCooldown(), 1.0f);
    engine::Scheduler* scheduler = director->getScheduler();
    card->updateSchedulerTimeScale(0.5f);
    std::vector<float> scales{scheduler->getTimeScale()};
    float atHalf = 0.0f;
    for (int frame = 0; frame < 600 && scales.back() != 1.0f; ++frame) {
        director->mainLoop(1.0f / 60.0f);
        if (scheduler->getTimeScale() != scales.back()) {
            scales.push_back(scheduler->getTimeScale());
        } else if (scales.size() == 1) {
            atHalf += 1.0f / 60.0f;
        }
    }
    std::vector<float> expected{0.5f};
    for (int i = 0; i < 10; ++i) expected.push_back(0.5f + 0.5f / 30.0f + 0.05f * float(i));
    expected.push_back(1.0f);
    ASSERT_EQ(scales.size(), expected.size());
    for (size_t i = 0; i < scales.size(); ++i) EXPECT_NEAR(scales[i], expected[i], 1e-4f) << i;
    // Half a second of game time at half speed is a second of play.
    EXPECT_NEAR(atHalf, 1.0f, 0.05f);
}

class HandChallengeModeTest : public HandStageTest {};

TEST_F(HandChallengeModeTest, AFixedDeckShortensTypesZeroTwoAndThreeOnly) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card", "squad_card", "object_card", "sky_card"}),
                                  ValueMap{{"challenge_mode", Value("fixed_deck")},
                                           {"cooldown_tactics_multiplier", Value(0.5f)}}));
    struct Case {
        const char* id;
        float cooldown;
    };
    for (const Case& c : {Case{"unit_card", 5.0f}, Case{"squad_card", 10.0f},
                          Case{"object_card", 5.0f}, Case{"sky_card", 5.0f}}) {
        SCOPED_TRACE(c.id);
        EXPECT_FLOAT_EQ(cardOf(c.id)->getCooldownTime(), c.cooldown);
        // The card that comes back after a play waits as long.
        setMoney(0, 100);
        cardOf(c.id)->consume();
        GVPowerCard* fresh = cardOf(c.id);
        run(0.05f);
        ASSERT_NE(fresh->getCooldownAction(), nullptr);
        EXPECT_FLOAT_EQ(fresh->getCooldownAction()->getDuration(), c.cooldown);
    }
}

TEST_F(HandChallengeModeTest, OnlyTowersKeepsTowerAndHeroCardsAtATruncatedPrice) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"tower_a", "tower_b", "unit_card", "sky_card"}),
                                  ValueMap{{"challenge_mode", Value("only_towers")},
                                           {"cost_towers_multiplier", Value(0.55f)}}));
    struct Case {
        const char* id;
        bool shown;
        int cost;
    };
    for (const Case& c : {Case{"tower_a", true, 38}, Case{"tower_b", true, 33},
                          Case{"unit_card", false, 10}, Case{"sky_card", false, 25},
                          Case{"hero_card", true, 0}}) {
        SCOPED_TRACE(c.id);
        GVPowerCard* card = cardOf(c.id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->isVisible() && card->isAllowed(), c.shown);
        EXPECT_EQ(card->getCost(), c.cost);
        if (CardManager::isTowerType(card->getType())) { EXPECT_EQ(card->getQuantityLimit(), 0); }
    }
    // Announced again, the mode applies to the definition's price, not to
    // the price it made.
    director->getEventDispatcher()->dispatchCustomEvent("on_challenge_mode");
    EXPECT_EQ(cardOf("tower_a")->getCost(), 38);
}

TEST_F(HandChallengeModeTest, AnnouncingTheModeAgainDoesNotCompoundCooldowns) {
    ASSERT_NO_FATAL_FAILURE(enter(ids({"unit_card"}), ValueMap{{"challenge_mode", Value("fixed_deck")},
                                                               {"cooldown_tactics_multiplier", Value(0.5f)}}));
    director->getEventDispatcher()->dispatchCustomEvent("on_challenge_mode");
    director->getEventDispatcher()->dispatchCustomEvent("on_challenge_mode");
    EXPECT_FLOAT_EQ(cardOf("unit_card")->getCooldownTime(), 5.0f);
}

}  // namespace
}  // namespace powers_test
