#include <gtest/gtest.h>

#include <string>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/RecruitButton.h"
#include "game/hud/RelocationChargeBar.h"
#include "game/level/GVLayerGUI.h"

namespace {

using engine::Value;
using engine::ValueMap;

class RelocationWidgetsTest : public gameplay_test::GameplayTest {
protected:
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            director->getActionManager()->update(1.0f / 60.0f);
        }
    }
};

TEST_F(RelocationWidgetsTest, TheChargeBarFillsClampedAndFadesInOncePerPress) {
    RelocationChargeBar* bar = RelocationChargeBar::create();
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    EXPECT_FALSE(bar->isVisible());
    for (const auto& [given, shown] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}}) {
        bar->setProgress(given);
        EXPECT_FLOAT_EQ(bar->getProgress(), shown) << given;
    }

    bar->show();
    run(0.1f);
    const uint8_t halfway = bar->getOpacity();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 255);
    // Shown already: a second show does not start the fade again.
    bar->show();
    EXPECT_EQ(bar->getOpacity(), halfway);
    run(0.2f);
    EXPECT_EQ(bar->getOpacity(), 255);

    bar->hide(false);
    EXPECT_TRUE(bar->isVisible());
    run(0.1f);
    EXPECT_FALSE(bar->isVisible());
    bar->show();
    bar->hide(true);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->isShown());
}

TEST_F(RelocationWidgetsTest, ARecruitButtonBuysOnlyOnTheSecondTapWithEnoughGold) {
    GVLayerGUI* gui = GVLayerGUI::create();
    scene->addChild(gui);
    scene->setLayerGUI(gui);
    int firstTaps = 0;
    std::string bought;
    int paid = 0;
    RecruitButton* button =
        RecruitButton::create([&] { ++firstTaps; },
                              [&](std::string unit, int price) {
                                  bought = unit;
                                  paid = price;
                              },
                              nullptr, ValueMap{{"unit", Value("brute")}, {"price", Value(30)}});
    ASSERT_NE(button, nullptr);
    gui->addChild(button);
    gui->addGold(20);

    button->tap();
    EXPECT_EQ(firstTaps, 1);
    EXPECT_TRUE(button->isConfirming());
    button->tap();  // 20 gold: refused, still armed
    EXPECT_TRUE(bought.empty());
    EXPECT_TRUE(button->isConfirming());
    gui->addGold(10);
    button->tap();
    EXPECT_EQ(bought, "brute");
    EXPECT_EQ(paid, 30);
    EXPECT_FALSE(button->isConfirming());

    button->tap();
    button->animateIn();
    EXPECT_FALSE(button->isConfirming());
    EXPECT_TRUE(button->isVisible());
    button->animateOut();
    EXPECT_FALSE(button->isVisible());
    scene->setLayerGUI(nullptr);
}

TEST_F(RelocationWidgetsTest, ShownTipsAreRecordedAndAreNoPendingNotification) {
    GVNotificationController* notes = GVNotificationController::getInstance();
    notes->reset();
    EXPECT_FALSE(notes->isTipShown("tutorial_relocate_tower"));
    notes->setTipShown("tutorial_relocate_tower");
    EXPECT_TRUE(notes->isTipShown("tutorial_relocate_tower"));
    EXPECT_FALSE(notes->isTipShown("other_tip"));
    EXPECT_FALSE(notes->hasPending());
    // The record travels with the save slot.
    const ValueMap saved = notes->getNotifications();
    notes->reset();
    notes->load(saved);
    EXPECT_TRUE(notes->isTipShown("tutorial_relocate_tower"));
    notes->reset();
}

}  // namespace
