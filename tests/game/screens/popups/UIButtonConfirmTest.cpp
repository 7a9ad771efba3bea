/*
 * Drives one booster button through taps, quantity updates, direct activation, disarming, sliding
 * touches and fades, and compares what it shows and which callbacks it fired. The fixture's make()
 * builds a button whose callbacks bump three counters, and look() turns the visible state into a
 * short string such as "A 2 o", so a whole tap sequence can be written as a list of strings. The
 * counters, the sound list and the tutorial flag outlive a single button, so a test that builds
 * several has to reset them before each one.
 */
#include "game/screens/popups/UIButtonConfirm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/text/Label.h"
#include "tests/game/screens/BoostersTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;

class UIButtonConfirmTest : public test::BoostersTest {
protected:
    void SetUp() override {
        BoostersTest::SetUp();
        // look() recognises the active icon by fetching booster_icon_on.png from the frame cache,
        // so these frames have to be in place before a button is made and looked at.
        addFrames({{"booster_icon.png", 0, 0, 60, 60},
                   {"booster_icon_on.png", 60, 0, 60, 60},
                   {"briefing_booster_05.png", 0, 60, 64, 64},
                   {"briefing_plus_boost.png", 64, 60, 20, 20}});
    }

    // A quantity of -1 stands for a booster that was never owned. The result is null when create()
    // fails, and then nothing is added to the scene, so callers assert on it first.
    UIButtonConfirm* make(int quantity, bool timed) {
        ValueMap data{{"qty", Value(quantity)}, {"name", Value("power")}, {"title", Value("T")}};
        if (timed) data["time"] = "12m";
        UIButtonConfirm* button = UIButtonConfirm::create(
            "booster_icon.png", "booster_icon_on.png", "briefing_booster_05.png", data,
            [this](UIButtonConfirm*) { ++selects; }, [this](UIButtonConfirm*) { ++activates; });
        if (button == nullptr) return nullptr;
        // This callback is not an argument of create(), so a deactivation during creation would go
        // uncounted.
        button->setOnDeactivate([this](UIButtonConfirm*) { ++deactivates; });
        button->setPosition(534, 300);
        scene->addChild(keep(button));
        return button;
    }
    // What the button shows: its state (Idle, Armed, Equipped), the shown
    // quantity or "-" when hidden, "+" for the plus sign, "o" for the
    // overlay and "*" for the active icon.
    static std::string look(const UIButtonConfirm* button) {
        // The state is used as an index into the three letters, so 0 gives I, 1 gives A and 2
        // gives E. Reordering the states changes the letters, and a fourth state would pick the
        // string's terminating zero.
        std::string text = std::string(1, "IAE"[button->getState()]) + " ";
        text += button->getQtyLabel()->isVisible() ? button->getQtyLabel()->getString() : "-";
        if (button->getPlusSprite()->isVisible()) text += " +";
        if (button->getOverlay()->isVisible()) text += " o";
        if (button->getBody()->isFrameDisplayed(
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("booster_icon_on.png"))) {
            text += " *";
        }
        return text;
    }

    int selects = 0, activates = 0, deactivates = 0;
};

TEST_F(UIButtonConfirmTest, TapsFollowTheTwoStepRule) {
    struct Case {
        const char* name;
        int quantity;
        bool inTutorial;
        bool timed;
        std::vector<std::string> looks;  // at first, then after each of three taps
        std::vector<std::string> sounds;
        int selects, activates, deactivates;
        int stock;  // the quantity the button ends with
    };
    const std::string arm = UIButtonConfirm::kArmSound, equip = UIButtonConfirm::kEquipSound;
    // Take "two": the first tap arms it (A 2 o), the second equips it and hides the label (E - *),
    // and the third takes it off and gives the booster back, so the stock ends at 2. In the
    // tutorial the third tap is ignored, so one booster stays equipped and the stock ends at 1.
    // Without stock, outside the tutorial, three taps give three selects and no change of state.
    const std::vector<Case> cases = {
        {"never owned", -1, false, false, {"I - +", "I - +", "I - +", "I - +"}, {}, 3, 0, 0, 0},
        {"none left", 0, false, false, {"I - +", "I - +", "I - +", "I - +"}, {}, 3, 0, 0, 0},
        {"one", 1, false, false, {"I 1", "A 1 o", "E - *", "I 1"}, {arm, equip, arm}, 1, 1, 1, 1},
        {"two", 2, false, false, {"I 2", "A 2 o", "E - *", "I 2"}, {arm, equip, arm}, 1, 1, 1, 2},
        {"never owned, tutorial", -1, true, false, {"I - +", "I - +", "I - +", "I - +"}, {}, 0, 0, 0, 0},
        {"none left, tutorial", 0, true, false, {"I - +", "I - +", "I - +", "I - +"}, {}, 0, 0, 0, 0},
        {"one, tutorial", 1, true, false, {"I 1", "A 1 o", "E - *", "E - *"}, {arm, equip}, 1, 1, 0, 0},
        {"two, tutorial", 2, true, false, {"I 2", "A 2 o", "E - *", "E - *"}, {arm, equip}, 1, 1, 0, 1},
        {"timed", 2, false, true, {"E - *", "E - *", "E - *", "E - *"}, {}, 0, 1, 0, 2},
        {"timed, none owned, tutorial", 0, true, true, {"E - *", "E - *", "E - *", "E - *"}, {}, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tutorial = c.inTutorial;
        // Cleared before make(), so that whatever the button does while it is being created counts
        // towards this case.
        sounds.clear();
        selects = activates = deactivates = 0;
        UIButtonConfirm* button = make(c.quantity, c.timed);
        ASSERT_NE(button, nullptr);
        std::vector<std::string> looks = {look(button)};
        for (int tap = 0; tap < 3; ++tap) {
            button->click();
            looks.push_back(look(button));
        }
        std::vector<std::string> expected = c.looks;
        for (std::string& text : expected) {
            // "E - *": the label stays hidden while equipped.
            if (text == "E - *") text = "E - *";
        }
        EXPECT_EQ(looks, expected);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(selects, c.selects);
        EXPECT_EQ(activates, c.activates);
        EXPECT_EQ(deactivates, c.deactivates);
        EXPECT_EQ(button->getQty(), c.stock);
        button->removeFromParent();
    }
}

TEST_F(UIButtonConfirmTest, TakingABoosterOffSwitchesItOffInTheStore) {
    own("power", 2);
    UIButtonConfirm* button = make(2, false);
    ASSERT_NE(button, nullptr);
    button->click();
    button->click();
    // The fixture's activate callback merely counts, so the test marks "power" as active in the
    // store itself. The third tap then has something to switch off.
    GameBoosters::getInstance()->setActiveBooster("power", 1);
    ASSERT_EQ(GameBoosters::getInstance()->getActiveBoosters(), std::vector<std::string>{"power"});
    button->click();
    EXPECT_TRUE(GameBoosters::getInstance()->getActiveBoosters().empty());
}

TEST_F(UIButtonConfirmTest, TheSameQuantityChangesNothingEvenWithSparks) {
    UIButtonConfirm* button = make(0, false);
    ASSERT_NE(button, nullptr);
    const size_t children = button->getChildrenCount();
    button->updateQty(0, true);
    // Both 0 and -1 mean nothing in stock and look the same, so going from one to the other must
    // not add spark nodes to the button's children.
    button->updateQty(-1, true);
    EXPECT_EQ(look(button), "I - +");
    EXPECT_EQ(button->getChildrenCount(), children) << "no sparks";
    button->updateQty(3, false);
    EXPECT_EQ(look(button), "I 3");
    button->updateQty(0, false);
    EXPECT_EQ(look(button), "I - +");
}

TEST_F(UIButtonConfirmTest, ActivateEquipsOneWithoutASoundAndDisarmAnyState) {
    UIButtonConfirm* button = make(3, false);
    ASSERT_NE(button, nullptr);
    // Goes straight from Idle to Equipped without the armed step: one of the three boosters is
    // used, the activate callback fires once and no sound plays.
    button->activate();
    EXPECT_EQ(look(button), "E - *");
    EXPECT_EQ(button->getQty(), 2);
    EXPECT_EQ(activates, 1);
    EXPECT_TRUE(sounds.empty());
    button->disarm();
    EXPECT_EQ(look(button), "I -") << "disarm leaves the quantity and its label alone";
    button->click();
    EXPECT_EQ(look(button), "A - o");
}

TEST_F(UIButtonConfirmTest, ATouchThatSlidesOffNeitherBouncesNorClicks) {
    UIButtonConfirm* button = make(1, false);
    ASSERT_NE(button, nullptr);
    frame();
    // (30, 30) is the middle of the 60 by 60 icon frame, and 200 to the right of it is well
    // outside.
    const engine::Vec2 on = button->getBody()->convertToWorldSpace(engine::Vec2(30, 30));
    touch(engine::EventTouch::EventCode::BEGAN, on);
    touch(engine::EventTouch::EventCode::MOVED, on + engine::Vec2(200, 0));
    touch(engine::EventTouch::EventCode::ENDED, on + engine::Vec2(200, 0));
    run(0.1f);
    EXPECT_EQ(selects, 0);
    EXPECT_FLOAT_EQ(button->getBody()->getScale(), 1.0f);
    // The same point now works, which shows that the earlier touch was dropped because it slid off
    // and not because it missed the body.
    tapAt(on);
    EXPECT_EQ(selects, 1) << "a tap on the body arms it";
    EXPECT_EQ(button->getState(), UIButtonConfirm::Armed);
}

TEST_F(UIButtonConfirmTest, FadingOutStopsTouchesUnlessAlreadyTransparent) {
    UIButtonConfirm* button = make(1, false);
    ASSERT_NE(button, nullptr);
    button->setOpacity(0);
    // At opacity 0 there is nothing to fade, and the call must leave the touch listener enabled.
    // From 255 the listener goes off at once, before the first frame of the fade.
    button->fadeOut();
    EXPECT_TRUE(button->getTouchListener()->isEnabled());
    button->setOpacity(255);
    button->fadeOut();
    EXPECT_FALSE(button->getTouchListener()->isEnabled());
    run(0.35f);
    EXPECT_EQ(button->getOpacity(), 0);
}

}  // namespace
