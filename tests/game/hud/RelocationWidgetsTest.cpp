/*
 * Tests a tower's charge bar and its recruit buttons. Animations advance only when run() steps the
 * action manager, so a fade can be read halfway. The bar is taken through clamping, fading in,
 * filling up and hiding. The buttons go through a whole purchase: a first touch selects and resets
 * both through a shared callback, and a further touch hires if the HUD holds enough gold. Each
 * test is one sequence whose later checks build on the state left by earlier ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/2d/ActionManager.h"
#include "engine/text/Label.h"
#include "game/core/GVGameObject.h"
#include "game/hud/GVNotificationController.h"
#include "game/hud/GVLayerGUI.h"
#include "game/towers/RecruitButton.h"
#include "game/towers/RelocationChargeBar.h"

namespace {

using engine::Value;
using engine::ValueMap;

class RelocationWidgetsTest : public gameplay_test::GameplayTest {
protected:
    // Steps whole frames of 1/60 s through the action manager alone, so fades and moves advance
    // without a full frame of the scene.
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            director->getActionManager()->update(1.0f / 60.0f);
        }
    }
};

TEST_F(RelocationWidgetsTest, TheChargeBarFillsClampedFadesInOncePerPressAndEmptiesWhenFull) {
    RelocationChargeBar* bar = RelocationChargeBar::create();
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    EXPECT_EQ(bar->getOpacity(), 0);
    // -0.2 is clamped to 0, while 0.25 passes through unchanged as the fill's horizontal scale.
    for (const auto& [given, shown] : {std::pair{-0.2f, 0.0f}, {0.25f, 0.25f}}) {
        bar->setProgress(given);
        EXPECT_FLOAT_EQ(bar->getFill()->getScaleX(), shown) << given;
    }

    bar->show();
    // 0.1 s falls inside the fade; together with the 0.2 s below it is long enough to finish it.
    run(0.1f);
    const uint8_t halfway = bar->getOpacity();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 255);
    // Shown already: a second show does not start the fade again.
    bar->show();
    EXPECT_EQ(bar->getOpacity(), halfway);
    run(0.2f);
    EXPECT_EQ(bar->getOpacity(), 255);

    // Past full: the bar is full, its fill gives way to the shine and the
    // bar fades away.
    bar->setProgress(1.5f);
    // 1.5 is clamped to 1. Reaching full also sets the fill's scale to 0, so from here the scale
    // no longer mirrors the progress.
    EXPECT_FLOAT_EQ(bar->getProgress(), 1.0f);
    EXPECT_FLOAT_EQ(bar->getFill()->getScaleX(), 0.0f);
    run(0.5f);
    EXPECT_FALSE(bar->isShown());
    EXPECT_EQ(bar->getOpacity(), 0);

    bar->show();
    // Passing true hides at once: the opacity is 0 without any run() in between.
    bar->hide(true);
    EXPECT_EQ(bar->getOpacity(), 0);
    EXPECT_EQ(bar->getFill()->getOpacity(), 255);
    EXPECT_FALSE(bar->isShown());
}

TEST_F(RelocationWidgetsTest, RecruitButtonsArmInTurnAndHireWithTheGoldOfThePrice) {
    GVLayerGUI* gui = GVLayerGUI::create();
    scene->addChild(gui);
    scene->setLayerGUI(gui);
    std::vector<std::string> hired;
    auto offer = [](const char* unit, int price) {
        return ValueMap{{"unit", Value(unit)}, {"price", Value(price)}, {"id", Value("MERC")},
                        {"sprite", Value(std::string(unit) + ".png")}};
    };
    // Declared ahead of resetBoth, which captures them by reference. Both are null when the
    // callback is made, so it must not run until both buttons have been created.
    RecruitButton* a = nullptr;
    RecruitButton* b = nullptr;
    // The tower's select callback resets both of its buttons.
    auto resetBoth = [&] {
        a->reset();
        b->reset();
    };
    auto hire = [&](std::string unit, int price) {
        hired.push_back(unit + ":" + std::to_string(price));
    };
    // The tower gives its offers no place: each stands at its "offset" from
    // the tower.
    GVGameObject* tower = GVGameObject::create();
    tower->setPosition(300, 200);
    scene->addChild(tower);
    ValueMap placed = offer("brute", 30);
    placed["offset"] = ValueMap{{"x", Value(-40)}, {"y", Value(60)}};
    a = RecruitButton::create(resetBoth, hire, tower, placed);
    // Has neither a tower nor an offset and is never animated in, so it is still transparent when
    // animateOut() is called on it below.
    b = RecruitButton::create(resetBoth, hire, nullptr, offer("archer", 20));
    ASSERT_TRUE(a && b);
    gui->addChild(a);
    gui->addChild(b);
    EXPECT_FALSE(a->isEnabled());
    a->animateIn();
    // The tower's (300, 200) plus the offset (-40, 60).
    EXPECT_EQ(a->getPosition(), engine::Vec2(260, 260));
    run(0.3f);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->getOpacity(), 255);

    const auto ended = engine::ui::Widget::TouchEventType::ENDED;
    a->onTouch(a, ended);
    EXPECT_TRUE(a->isArmed());
    EXPECT_EQ(a->getImageName(), RecruitButton::kConfirmIcon);
    // Calling onTouch directly works although b was never animated in. The callback resets both
    // buttons and b still ends up armed, so b arms itself after the callback.
    b->onTouch(b, ended);
    EXPECT_FALSE(a->isArmed());
    EXPECT_FALSE(a->isTooltipShown());
    EXPECT_EQ(a->getImageName(), "brute.png");
    EXPECT_TRUE(b->isArmed());

    // One coin short: refused, still armed, one "not enough" text however
    // often it is tried.
    gui->addGold(19);
    b->onTouch(b, ended);
    engine::Label* first = b->getNotEnoughLabel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), "MERCENARIES_TOWER_JUNK");
    b->onTouch(b, ended);
    // Counts the children that are the current label or the first one; a second text placed beside
    // the old one would give 2.
    int texts = 0;
    for (engine::Node* child : b->getChildren())
        texts += child == b->getNotEnoughLabel() || child == first ? 1 : 0;
    EXPECT_EQ(texts, 1);
    EXPECT_TRUE(hired.empty());
    EXPECT_TRUE(b->isArmed());

    // 20 gold against a price of 20: an equal amount is enough.
    gui->addGold(1);
    b->onTouch(b, ended);
    EXPECT_EQ(hired, std::vector<std::string>{"archer:20"});
    EXPECT_FALSE(b->isArmed());

    // Out when already transparent: no fade, the tooltip still closes.
    a->onTouch(a, ended);
    b->animateOut();
    // No running action shows that b skipped the fade, which its opacity alone could not tell.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(b), 0u);
    a->animateOut();
    EXPECT_FALSE(a->isTooltipShown());
    run(0.4f);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_FALSE(a->isEnabled());
    scene->setLayerGUI(nullptr);
}

}  // namespace
