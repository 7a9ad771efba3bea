/*
 * Tests the configurable alert: how its closing rules combine, which defaults it takes and where
 * its parts are placed. Most tests start from minimalConfig, add flags or a Cancel button, and put
 * the popup on the scene with show, which records the confirm and cancel callbacks in a log.
 * ClosingRules runs a table of triggers through apply and compares the log, with its order, and
 * whether the popup is still on the scene. The other tests read positions, texts and scale from
 * the popup once it is built.
 */
#include "game/screens/popups/UIAlertPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/text/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "game/screens/options/VLOptionsGeneral.h"
#include "game/uikit/GVButton.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/SourceTree.h"
#include "system/uikit/HeadlessHost.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

// The ways to answer or dismiss an alert. Most become a tap at a point on the screen; Hide is a
// direct call and BackKey a key release.
enum class Trigger { Close, Ok, Cancel, ContainerTap, CoverBelowPanel, CoverOutside, Hide, BackKey };

// Alerts on a white sheet: a 400 x 200 panel, a 120 x 40 OK, a 100 x 40
// Cancel and a 40 x 40 close button.
class UIAlertPopupTest : public test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        addFrames({{"panel.png", 0, 0, 100, 100},
                   {"ok.png", 0, 0, 120, 40},
                   {"no.png", 0, 0, 100, 40},
                   {"close.png", 0, 0, 40, 40}});
    }

    // The least these tests need: no Cancel button and no flags. The 400 x 200 size is the base of
    // the coordinates expected further down, such as the centre at x 200.
    static ValueMap minimalConfig() {
        return ValueMap{{"container_sprite", Value("panel.png")},
                        {"size_x", Value(400)},
                        {"size_y", Value(200)},
                        {"text_key", Value("ALERT_TEXT")},
                        {"ok_sprite", Value("ok.png")},
                        {"close_sprite", Value("close.png")},
                        {"close_sprite_hover", Value("close.png")}};
    }

    // Both callbacks write to the same log, so a test sees their order as well as their number.
    // Null from create is returned as it is, without being added to the scene.
    UIAlertPopup* show(const ValueMap& config) {
        UIAlertPopup* popup = UIAlertPopup::create(
            config, [this] { log.push_back("confirm"); }, [this] { log.push_back("cancel"); });
        if (popup != nullptr) scene->addChild(popup, 10);
        return popup;
    }

    // A node's position is in its parent's space, so the parent does the conversion. The result is
    // the node's centre as long as its anchor is in the middle.
    Vec2 worldCentre(engine::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // The panel's point (x, y) of its own space, in the world.
    Vec2 onPanel(UIAlertPopup* popup, float x, float y) const {
        return popup->getContainer()->convertToWorldSpace(Vec2(x, y));
    }

    // Taps go through the touch handling rather than to a button's handler, so the table also
    // checks which node gets the touch, for example when the container lies over OK.
    void apply(UIAlertPopup* popup, Trigger trigger) {
        switch (trigger) {
            case Trigger::Close: tap(worldCentre(popup->getCloseButton())); break;
            case Trigger::Ok: tap(worldCentre(popup->getOkButton())); break;
            case Trigger::Cancel: tap(worldCentre(popup->getCancelButton())); break;
            case Trigger::ContainerTap: tap(onPanel(popup, 20, 100)); break;
            // Up to 53 points below the panel still counts as the panel.
            case Trigger::CoverBelowPanel: tap(onPanel(popup, 20, -40)); break;
            // At 80 points below, the tap is past the 53 point strip and counts as outside.
            case Trigger::CoverOutside: tap(onPanel(popup, 20, -80)); break;
            case Trigger::Hide: popup->hide(); break;
            case Trigger::BackKey: {
                engine::EventKeyboard released(engine::EventKeyboard::KEY_ESCAPE, false);
                director->getEventDispatcher()->dispatchEvent(&released);
                break;
            }
        }
        // One frame passes after each trigger, so its effect is in place before the next one.
        frame();
    }
    void tap(const Vec2& at) { touch(at.x, at.y); }

    std::vector<std::string> log;
};

TEST_F(UIAlertPopupTest, ClosingRules) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;  // set to true in the minimal configuration
        bool withCancel;
        std::vector<Trigger> triggers;
        // The exact callbacks in order; an empty list means that neither may be called.
        std::vector<std::string> log;
        // Whether the popup still has a parent after the last trigger.
        bool stays;
    };
    // With force_confirm, the close button and hide report a confirm and leave the popup up, while
    // an outside touch on the cover logs a cancel first and then a confirm. With not_remove, the
    // first OK uses up the alert: it stays visible, but a second OK, the cover and the back key
    // add nothing to the log.
    const Case cases[] = {
        {"close cancels", {}, false, {Trigger::Close}, {"cancel"}, false},
        {"close confirms when forced", {"force_confirm"}, false, {Trigger::Close}, {"confirm"}, true},
        {"OK confirms", {}, false, {Trigger::Ok}, {"confirm"}, false},
        {"OK keeps it with not_remove", {"not_remove"}, false, {Trigger::Ok}, {"confirm"}, true},
        {"after OK with not_remove nothing answers",
         {"not_remove", "enable_cover_touch"},
         false,
         {Trigger::Ok, Trigger::Ok, Trigger::CoverOutside, Trigger::BackKey},
         {"confirm"},
         true},
        {"Cancel cancels", {}, true, {Trigger::Cancel}, {"cancel"}, false},
        {"a container tap confirms", {"listener_on_container"}, false, {Trigger::ContainerTap}, {"confirm"}, false},
        // The container's taps do not look at the active flag.
        {"a container tap with not_remove confirms at every tap",
         {"listener_on_container", "not_remove"},
         false,
         {Trigger::ContainerTap, Trigger::ContainerTap},
         {"confirm", "confirm"},
         true},
        {"the container takes OK's touches", {"listener_on_container"}, false, {Trigger::Ok}, {"confirm"}, false},
        {"the cover just below the panel", {"enable_cover_touch"}, false, {Trigger::CoverBelowPanel}, {}, true},
        {"the cover outside cancels", {"enable_cover_touch"}, false, {Trigger::CoverOutside}, {"cancel"}, false},
        {"the cover outside when forced",
         {"enable_cover_touch", "force_confirm"},
         false,
         {Trigger::CoverOutside},
         {"cancel", "confirm"},
         true},
        {"the cover tells nobody unless asked", {}, false, {Trigger::CoverOutside}, {}, true},
        {"hide cancels", {}, false, {Trigger::Hide}, {"cancel"}, false},
        {"hide confirms when forced", {"force_confirm"}, false, {Trigger::Hide}, {"confirm"}, true},
        {"back closes", {}, false, {Trigger::BackKey}, {"cancel"}, false},
        {"back with a Cancel button does nothing", {}, true, {Trigger::BackKey}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the log of the previous one has to go first.
        log.clear();
        ValueMap config = minimalConfig();
        for (const char* key : c.keys) config[key] = true;
        // The Cancel button appears once its sprites are configured; its presence also turns off
        // the back key.
        if (c.withCancel) {
            config["button_no_sprite"] = "no.png";
            config["button_no_sprite_hover"] = "no.png";
        }
        // A trigger may take the popup off the scene, and getParent is still read after that, so
        // it is kept alive here.
        UIAlertPopup* popup = keep(show(config));
        ASSERT_NE(popup, nullptr);
        frame();
        for (Trigger trigger : c.triggers) apply(popup, trigger);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(popup->getParent() != nullptr, c.stays);
        // Popups that stay must go before the next case, or they would lie under its taps. The
        // call also runs for those that have already left.
        popup->removeFromParent();
        frame();
    }
}

TEST_F(UIAlertPopupTest, AContainerTapWhoseCallbackRemovesThePopupLeavesNothingBehind) {
    ValueMap config = minimalConfig();
    config["listener_on_container"] = true;
    // Declared before create because the callback captures it by reference: it reads the pointer
    // when the tap comes, by which time it has been set.
    UIAlertPopup* popup = nullptr;
    int confirmed = 0;
    // Created without keep, unlike in the other tests, so the removal inside the callback drops
    // the last reference while the touch is still being handled.
    popup = UIAlertPopup::create(
        config,
        [&] {
            ++confirmed;
            popup->removeFromParent();  // the scene held the only reference
        },
        nullptr);
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    frame();
    // Worked out before the touch, since the popup is gone once its callback has run.
    const Vec2 inside = popup->getContainer()->convertToWorldSpace(Vec2(20, 100));
    touch(inside.x, inside.y);
    // A few more frames let anything still scheduled for the popup run, so that a leftover use
    // would show up here.
    frames(3);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(scene->getChildByName("UIAlertPopup"), nullptr);
}

TEST_F(UIAlertPopupTest, AMinimalConfigurationTakesTheDefaults) {
    UIAlertPopup* popup = keep(show(minimalConfig()));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getTextLabel(), nullptr);
    EXPECT_FLOAT_EQ(popup->getTextLabel()->getPositionY(), 146);
    // Half of the panel's width of 400: the text is centred.
    EXPECT_FLOAT_EQ(popup->getTextLabel()->getPositionX(), 200);
    EXPECT_FLOAT_EQ(popup->getOkButton()->getPositionY(), 28);
    // The button does not offer its text, so it is read from the label among its children.
    std::string okText;
    for (engine::Node* child : popup->getOkButton()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) okText = label->getString();
    }
    EXPECT_EQ(okText, GVUtils::getLocalizedString("BUTTON_OK"));
    EXPECT_NE(popup->getCloseButton(), nullptr);
    // Without button_no_sprite no Cancel button is made, and the getter gives null.
    EXPECT_EQ(popup->getCancelButton(), nullptr);
    EXPECT_TRUE(popup->isActive());
    EXPECT_FALSE(popup->isForceConfirm());
    EXPECT_FALSE(popup->isExitAlert());
}

TEST_F(UIAlertPopupTest, TwoButtonsSitAroundTheCentreByTheCancelWidth) {
    ValueMap config = minimalConfig();
    config["button_no_sprite"] = "no.png";
    config["button_no_sprite_hover"] = "no.png";
    UIAlertPopup* popup = keep(show(config));
    ASSERT_NE(popup->getCancelButton(), nullptr);
    // Both offsets come from half the Cancel's width, 100 / 2 = 50, plus 5, and not from the OK's
    // 120. OK stands at 255 and Cancel at 145; OK then spans 195 to 315 and Cancel 95 to 195.
    EXPECT_FLOAT_EQ(popup->getOkButton()->getPositionX(), 200 + 50 + 5);
    EXPECT_FLOAT_EQ(popup->getCancelButton()->getPositionX(), 200 - 50 - 5);
}

TEST_F(UIAlertPopupTest, TheQuitQuestionsAnswersStandInsideItsPanel) {
    // The options' quit question on the bundle's art: both answers clear
    // of the panel's rim on every side.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fnd::sourceTreePath() +
                                                                     "/bundle/GV4/Sprites/HD/save-slots.plist");
    // The configuration comes from the options screen itself, so a change of its sizes or offsets
    // is checked here. The sheet has to be loaded first, because the popup looks its frames up by
    // name.
    UIAlertPopup* popup = keep(show(VLOptionsGeneral::quitAlertConfig(0)));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getCancelButton(), nullptr);
    const engine::Size panel = popup->getContainer()->getContentSize();
    constexpr float kRim = 6;
    // Positions are those of the buttons' centres, so half the size gives the edges. A button 120
    // wide, for instance, needs its centre above 66 and below the panel's width minus 66.
    for (GVButton* button : {popup->getOkButton(), popup->getCancelButton()}) {
        const engine::Size size = button->getContentSize();
        const Vec2 at = button->getPosition();
        EXPECT_GT(at.x - size.width / 2, kRim);
        EXPECT_LT(at.x + size.width / 2, panel.width - kRim);
        EXPECT_GT(at.y - size.height / 2, kRim);
        EXPECT_LT(at.y + size.height / 2, panel.height - kRim);
    }
}

TEST_F(UIAlertPopupTest, ATabletStartsThePanelSmaller) {
    struct Case {
        const char* name;
        uik::UserInterfaceIdiom idiom;
        double screenScale;
        float scale;
    };
    // The 2136 x 1200 frame: about 5 inches on a phone's 489 dots per inch,
    // about 9 on a tablet's 264.
    const Case cases[] = {{"phone", uik::UserInterfaceIdiom::Phone, 3.0, 1.0f},
                          {"tablet", uik::UserInterfaceIdiom::Pad, 2.0, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uik::HostDescription device;
        device.idiom = c.idiom;
        device.screenScale = c.screenScale;
        // Made before the popup, because the scale is checked right after show with no frame in
        // between. It lives for one turn of the loop, so the phone's description does not reach
        // the tablet's case.
        uik::HeadlessHost host(device);
        UIAlertPopup* popup = keep(show(minimalConfig()));
        // The scale is on the container, not on the popup, so the expected 0.9 applies to the
        // panel and what it holds.
        EXPECT_FLOAT_EQ(popup->getContainer()->getScale(), c.scale);
        popup->removeFromParent();
    }
}

}  // namespace
