/*
 * Checks the map's currency bar: how the plutonium label rolls up to a new amount, when plutonium
 * is shown at all, how a booster refill is bought and saved, and when the options button responds.
 * The roll tests put a bare bar in the scene and step time in tiny frames, while the refill tests
 * show a whole map and answer the alert that the bar opens on its HUD. Amounts live in shared
 * singletons, so a test sets them first and then creates the bar or sends kUpdateEvent to make it
 * catch up.
 */
#include "game/screens/popups/UIMapCurrencies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventCustom.h"
#include "engine/text/Label.h"
#include "game/save/GameSave.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/screens/popups/BriefingBoosters.h"
#include "game/screens/popups/UIAlertGoToMissions.h"
#include "game/screens/popups/UIAlertPopup.h"
#include "game/screens/popups/UIButtonConfirm.h"
#include "game/uikit/GVButton.h"
#include "tests/game/screens/AlertPopupPress.h"
#include "tests/game/screens/BoostersTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;

class UIMapCurrenciesTest : public test::BoostersTest {
protected:
    UIMapCurrencies* bar() {
        UIMapCurrencies* created = UIMapCurrencies::create();
        if (created != nullptr) scene->addChild(keep(created));
        return created;
    }
    // Rolls the bar's plutonium counter and follows it frame by frame: the
    // values it shows, and when "-end" plays.
    struct Roll {
        std::vector<int> shown;
        float endTime = -1;
    };
    // Calls labelAnimation() directly, without the currency store. The default 2 s cover the
    // longest roll, which takes ten steps of 0.133 s and 0.1 s more, about 1.43 s.
    Roll roll(UIMapCurrencies* currencies, int from, int to, float seconds = 2.0f) {
        engine::Label* label = currencies->getPlutoniumLabel();
        label->setString(std::to_string(from));
        sounds.clear();
        currencies->labelAnimation(label, currencies->getPlutoniumIcon(), currencies->getPlutoniumFlashLabel(),
                                   currencies->getPlutoniumFlashIcon(), from, to, "plutonium");
        Roll result;
        std::string last = label->getString();
        // Far shorter than a step of 0.133 s, so no value of the label can come and go between two
        // looks at it.
        const float dt = 0.005f;
        for (float t = dt; t < seconds; t += dt) {
            frame(dt);
            // Records changes of the text, so the starting amount is not in the list and a value
            // that stays for many frames appears once.
            if (label->getString() != last) {
                last = label->getString();
                result.shown.push_back(std::stoi(last));
            }
            // Keeps the first moment the end sound is heard. A roll that never gets there leaves
            // endTime at -1.
            if (result.endTime < 0 && played("vl_sfx_addPlutoniumRemake_LOOP-end") > 0) result.endTime = t;
        }
        return result;
    }
    // Gives the first alert of this type among the HUD's children, or null when none is open,
    // which lets tests assert that an alert appeared.
    UIAlertPopup* refillAlert(MapLayerUI* hud) {
        for (engine::Node* child : hud->getChildren()) {
            if (auto* alert = dynamic_cast<UIAlertPopup*>(child)) return alert;
        }
        return nullptr;
    }
    UIAlertGoToMissions* missionsAlert(MapLayerUI* hud) {
        for (engine::Node* child : hud->getChildren()) {
            if (auto* alert = dynamic_cast<UIAlertGoToMissions*>(child)) return alert;
        }
        return nullptr;
    }
};

TEST_F(UIMapCurrenciesTest, ARiseRollsInAtMostTenStepsAndEndsOnTheAmount) {
    struct Case {
        int rise, steps, size;
    };
    UIMapCurrencies* currencies = bar();
    ASSERT_NE(currencies, nullptr);
    // Rises up to 10 go one by one. Larger ones take ten steps of a tenth, rounded down, and the
    // last step takes up the remainder: 19 shows 101 to 109 and then 119, and 1234 goes up by 123
    // to 1207 and then jumps to 1334.
    for (const Case& c : std::vector<Case>{{1, 1, 1}, {7, 7, 1}, {10, 10, 1}, {15, 10, 1},
                                           {19, 10, 1}, {20, 10, 2}, {1234, 10, 123}}) {
        SCOPED_TRACE("rise of " + std::to_string(c.rise));
        const int from = 100;
        const Roll result = roll(currencies, from, from + c.rise);
        std::vector<int> expected;
        for (int step = 1; step < c.steps; ++step) expected.push_back(from + step * c.size);
        expected.push_back(from + c.rise);
        EXPECT_EQ(result.shown, expected);
        EXPECT_EQ(played("vl_sfx_addPlutoniumRemake_LOOP"), 1);
        // Seven steps, for example, end at 7 * 0.133 + 0.1 = 1.031 s.
        EXPECT_NEAR(result.endTime, c.steps * 0.133f + 0.1f, 0.03f);
        EXPECT_EQ(currencies->getPlutoniumLabel()->getTag(), -1) << "no loop left playing";
    }
}

TEST_F(UIMapCurrenciesTest, AFallIsShownAtOnceWithoutSound) {
    UIMapCurrencies* currencies = bar();
    ASSERT_NE(currencies, nullptr);
    engine::Label* label = currencies->getPlutoniumLabel();
    label->setString("80");
    GameCurrencies::getInstance()->addPlutonium(30);
    // No frame runs between the event and the checks, so the lower amount has to be written by the
    // event's handler itself, with no roll and no flash.
    director->getEventDispatcher()->dispatchCustomEvent(UIMapCurrencies::kUpdateEvent);
    EXPECT_EQ(label->getString(), "30");
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(currencies->getPlutoniumFlashLabel()->getOpacity(), 0);
}

TEST_F(UIMapCurrenciesTest, ASecondRollStopsTheFirstsSoundAndCountsFromTheShownValue) {
    UIMapCurrencies* currencies = bar();
    ASSERT_NE(currencies, nullptr);
    engine::Label* label = currencies->getPlutoniumLabel();
    GameCurrencies::getInstance()->addPlutonium(100);
    label->setString("0");
    director->getEventDispatcher()->dispatchCustomEvent(UIMapCurrencies::kUpdateEvent);
    // Long enough for a few of the ten steps from 0 to 100 and too short for all of them. The two
    // asserts below make sure that the second update really lands in the middle of a roll.
    run(0.3f);
    const int shown = std::stoi(label->getString());
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 100);
    GameCurrencies::getInstance()->addPlutonium(50);
    director->getEventDispatcher()->dispatchCustomEvent(UIMapCurrencies::kUpdateEvent);
    // Checked before another frame runs: the update itself must stop the old loop and put the
    // label's scale and the flash icon's opacity back, or the new roll would start from a
    // half-finished effect.
    EXPECT_EQ(stopped, std::vector<int>{1}) << "the first loop stops";
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(currencies->getPlutoniumFlashIcon()->getOpacity(), 0);
    frame(0.005f);
    // The first step comes with the first frame and is a tenth of what remains from the shown
    // value. With 30 on the label that is 30 + 120 / 10 = 42, not a step counted from the old
    // target of 100.
    EXPECT_EQ(std::stoi(label->getString()), shown + (150 - shown) / 10);
    run(1.6f);
    EXPECT_EQ(label->getString(), "150");
    // The sounds were not cleared between the rolls, so an end sound from the interrupted one
    // would make this 2.
    EXPECT_EQ(played("vl_sfx_addPlutoniumRemake_LOOP-end"), 1) << "only the second roll ends";
}

TEST_F(UIMapCurrenciesTest, PlutoniumShowsOnceMetAndStartsFromTheRememberedAmount) {
    struct Case {
        const char* name;
        int starsOnStage4, plutonium, remembered;
        bool shown;
        const char* text;
    };
    // Plutonium appears once stage 4 has a star or some is held. A remembered amount of -1 means
    // there is none, and the label then starts from the amount held.
    for (const Case& c : std::vector<Case>{{"new player", 0, 0, -1, false, "0"},
                                           {"stage 4 won", 1, 0, -1, true, "0"},
                                           {"plutonium held", 0, 7, -1, true, "7"},
                                           {"back from a stage", 1, 40, 25, true, "25"}}) {
        SCOPED_TRACE(c.name);
        setStages({{4, c.starsOnStage4}});
        GameCurrencies::getInstance()->reset();
        // For "back from a stage" this adds 25, remembers it and adds the other 15. The store then
        // holds 40 while the label has to start from 25. Remembering after the second addition
        // would leave nothing to roll.
        GameCurrencies::getInstance()->addPlutonium(c.remembered >= 0 ? c.remembered : c.plutonium);
        if (c.remembered >= 0) {
            GameCurrencies::getInstance()->rememberShownPlutonium();
            GameCurrencies::getInstance()->addPlutonium(c.plutonium - c.remembered);
        }
        UIMapCurrencies* currencies = bar();
        ASSERT_NE(currencies, nullptr);
        EXPECT_EQ(currencies->getPlutoniumContainer()->isVisible(), c.shown);
        EXPECT_EQ(currencies->getPlutoniumLabel()->getString(), c.text);
        // Creating the bar has already taken the remembered amount, so asking again gives -1.
        // Otherwise the next bar would start from an outdated number.
        EXPECT_EQ(GameCurrencies::getInstance()->takeShownPlutonium(), -1) << "the remembered amount is used once";
        currencies->removeFromParent();
    }
}

// The refill alert over the map: three boosters for their price.
class RefillTest : public UIMapCurrenciesTest {
protected:
    void SetUp() override {
        UIMapCurrenciesTest::SetUp();
        // The pictures have to be registered before showMap() builds the screens that use them.
        addFrames({{"briefing_Buyboosters_01.png", 0, 0, 100, 100}, {"briefing_play_button.png", 0, 0, 90, 40},
                   {"map_gui_top_settings_button.png", 0, 0, 48, 48}});
        map = showMap();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use map and
        // hud without checking them again.
        ASSERT_NE(map, nullptr);
        hud = map->getMapLayerUI();
        ASSERT_NE(hud->getCurrenciesBar(), nullptr);
    }
    // Opens the refill of "power" (price 50) and confirms it.
    void buyPower(GVUIMapMenu* asking) {
        hud->getCurrenciesBar()->addRefillBoosterGoToShopAlert(asking, BriefingBoosters::boosterData("power"));
        UIAlertPopup* alert = refillAlert(hud);
        // A failed assert leaves this helper but not the test that called it, which carries on
        // with its own checks.
        ASSERT_NE(alert, nullptr);
        alert_popup_test::answer(alert, true);
    }

    MapScene* map = nullptr;
    MapLayerUI* hud = nullptr;
};

TEST_F(RefillTest, EnoughPlutoniumAddsThreeThenPaysAndSavesBoth) {
    // 50 is exactly the price and must be enough, leaving 0. 80 leaves 30. In both rounds one
    // booster owned and three bought make 4.
    for (int plutonium : {50, 80}) {
        SCOPED_TRACE(plutonium);
        GameCurrencies::getInstance()->reset();
        GameCurrencies::getInstance()->addPlutonium(plutonium);
        own("power", 1);
        GameSave::getInstance()->save();
        // Set after the save, so that this marker stays until something is saved again. Any other
        // revision seen later proves that a write took place in between.
        GameSave::getInstance()->setRevId("before");
        int updates = 0;
        std::string revAtPayment, revAtUpdate;
        int boostersAtPayment = -1;
        listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
            "on_plutonium_change", [&](engine::EventCustom*) {
                // The revision and the booster count are captured at the moment the plutonium
                // changes, which is how the order of adding, saving and paying can be checked
                // afterwards.
                revAtPayment = GameSave::getInstance()->getRevId();
                boostersAtPayment = GameBoosters::getInstance()->getBoosterQuantity("power");
            }));
        listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
            UIMapCurrencies::kUpdateEvent, [&](engine::EventCustom*) {
                ++updates;
                revAtUpdate = GameSave::getInstance()->getRevId();
            }));
        sounds.clear();
        buyPower(nullptr);
        EXPECT_EQ(GameCurrencies::getInstance()->getPlutonium(), plutonium - 50);
        EXPECT_EQ(GameBoosters::getInstance()->getBoosterQuantity("power"), 4);
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(boostersAtPayment, 4) << "the boosters are added before the plutonium is taken";
        EXPECT_NE(revAtPayment, "before") << "the boosters are written as they are added";
        EXPECT_NE(GameSave::getInstance()->getRevId(), revAtUpdate) << "the payment is written after the update";
        EXPECT_FALSE(GameSave::getInstance()->isSavePending());
        EXPECT_EQ(played("vl_sfx_ui_booster_buy"), 1);
        // The listeners hold references to this round's local variables, so they have to be gone
        // before the round ends.
        for (auto* listener : listeners) director->getEventDispatcher()->removeEventListener(listener);
        listeners.clear();
    }
}

TEST_F(RefillTest, TooLittlePlutoniumOpensTheMissionsAlertAndChangesNothing) {
    // One short of the price of 50, the closest amount that must still be refused.
    GameCurrencies::getInstance()->addPlutonium(49);
    own("power", 0);
    // The counter has to be registered before the purchase. It is read through the pointer
    // afterwards, so it includes events sent in the meantime.
    const int* updates = count(UIMapCurrencies::kUpdateEvent);
    buyPower(nullptr);
    EXPECT_NE(missionsAlert(hud), nullptr);
    EXPECT_EQ(GameCurrencies::getInstance()->getPlutonium(), 49);
    EXPECT_EQ(GameBoosters::getInstance()->getBoosterQuantity("power"), 0);
    EXPECT_EQ(*updates, 0);
}

TEST_F(RefillTest, ThePanelThatAskedShowsTheBoughtBoosterEquippedUnlessItClosed) {
    GameCurrencies::getInstance()->addPlutonium(100);
    own("power", 0);
    // The panel is created while no "power" is owned, so the state and quantity its button shows
    // below come from the purchase.
    BriefingBoosters* panel = BriefingBoosters::create(nullptr);
    ASSERT_NE(panel, nullptr);
    hud->addChild(panel);
    UIButtonConfirm* power = panel->getButton("power");
    ASSERT_NE(power, nullptr);
    buyPower(panel);
    EXPECT_EQ(power->getState(), UIButtonConfirm::Active);
    EXPECT_EQ(power->getQty(), 2) << "three bought, one equipped";
    EXPECT_EQ(GameBoosters::getInstance()->getActiveBoosters(), std::vector<std::string>{"power"});

    // A panel gone before the purchase is confirmed is left alone.
    GameBoosters::getInstance()->clearActiveBoosters(true);
    BriefingBoosters* closing = BriefingBoosters::create(nullptr);
    ASSERT_NE(closing, nullptr);
    hud->addChild(closing);
    // buyPower() would open and answer the alert in one go. Here the panel has to leave between
    // the two steps, so they are done by hand. The 50 plutonium left from the first purchase just
    // pay for this one.
    hud->getCurrenciesBar()->addRefillBoosterGoToShopAlert(closing, BriefingBoosters::boosterData("power"));
    closing->removeFromParent();
    frame();
    UIAlertPopup* alert = refillAlert(hud);
    ASSERT_NE(alert, nullptr);
    alert_popup_test::answer(alert, true);
    // Three from each purchase. Equipping one lowered the number on the button to 2 but took
    // nothing from the store, or this would be 5.
    EXPECT_EQ(GameBoosters::getInstance()->getBoosterQuantity("power"), 6);
    EXPECT_TRUE(GameBoosters::getInstance()->getActiveBoosters().empty());
}

}  // namespace

namespace {

TEST_F(RefillTest, TheOptionsButtonOpensTheMapsOptionsExceptDuringTheMapTutorial) {
    UIMapCurrencies* bar = hud->getCurrenciesBar();
    ASSERT_NE(bar->getOptionsButton(), nullptr);
    EXPECT_EQ(bar->getOptionsButton()->getName(), UIMapCurrencies::kOptionsButtonName);
    // The flag is switched on after the map has been built, so the button must look at it when
    // touched and not when created.
    tutorial = true;
    bar->onOptionsButtonTouch(bar->getOptionsButton(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(hud->getMenuStack().empty()) << "the map tutorial holds the button";
    tutorial = false;
    bar->onOptionsButtonTouch(bar->getOptionsButton(), engine::ui::Widget::TouchEventType::ENDED);
    ASSERT_FALSE(hud->getMenuStack().empty());
    auto* options = dynamic_cast<VLOptionsGeneral*>(hud->getMenuStack().back());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getMode(), "map");
}

}  // namespace
