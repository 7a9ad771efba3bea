/*
 * Covers what feeds the focus controller: its saved navigation settings, the input source that
 * sets the mode, and game controllers that come and go. Events are mostly sent through the
 * engine's dispatcher, the view or the notification center, so the controller's own listeners must
 * pick them up. The stored settings, the device profile and the hidden-marker switch are shared
 * beyond one test, so tear-down resets them before the base class runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Controller.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"
#include "game/save/GameSave.h"
#include "game/uikit/GVPlatform.h"
#include "game/uikit/focus/GVCursor.h"
#include "game/uikit/focus/GVEventMouse.h"
#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/NotificationCenter.h"
#include "tests/game/uikit/FocusTestSupport.h"

namespace {

// Used with a size check, so the saved map must hold exactly these keys. The y axis factor is not
// among them.
const char* const kStoredKeys[] = {
    "JoystickSpeed",      "JoystickPower",        "JoystickRampUpTime", "JoystickAxisThreshold",
    "RateLimitDelay",     "RateLimitDelayRepeat", "NavKeyStep",         "NavKeyStepAlt",
    "SiriSwipeThreshold", "VirtualMouseSpeed",    "VirtualMousePower",  "DoubleTapTime",
};

class GVFocusSourcesTest : public test::FocusTest {
protected:
    void TearDown() override {
        GameSave::getInstance()->setJoystickSettings({});
        GVPlatform::setDeviceProfile(GVPlatform::Profile::Unset);
        // The device info is set up again after each profile change, here to return to the unset
        // profile.
        GVPlatform::setupDeviceInfo();
        GVFocus::setMarkersHidden(false);
        test::FocusTest::TearDown();
    }
};

TEST_F(GVFocusSourcesTest, SaveWritesTheTwelveStoredSettings) {
    controller->setRateLimitDelay(0.5f);
    // Changed on purpose although it has no stored key: the saved map must still have twelve
    // entries.
    controller->setAxisYFactor(1.0f);
    controller->saveNavigationSettings();
    const engine::ValueMap saved = GameSave::getInstance()->getJoystickSettings();
    EXPECT_EQ(saved.size(), 12u);
    for (const char* key : kStoredKeys) EXPECT_EQ(saved.count(key), 1u) << key;
    EXPECT_FLOAT_EQ(saved.at("RateLimitDelay").asFloat(), 0.5f);
    // Not set by this test, so 600 is the value the controller starts with, and it is saved as
    // well.
    EXPECT_FLOAT_EQ(saved.at("JoystickSpeed").asFloat(), 600.0f);
}

TEST_F(GVFocusSourcesTest, LoadingAMapWithOneKeyChangesOnlyThatSetting) {
    controller->saveNavigationSettings();
    // Taken before any setter runs, to compare with after the load.
    const engine::ValueMap defaults = controller->navigationSettingsMap();
    // Settings changed in the session are put back to the defaults first.
    controller->setJoystickSpeed(1.0f);
    controller->setDoubleTapTime(9.0f);
    controller->setAxisYFactor(1.0f);

    GameSave::getInstance()->setJoystickSettings({});
    controller->loadNavigationSettings();  // an empty map changes nothing
    // The changed speed survives, so an empty map does not even trigger the return to defaults.
    EXPECT_FLOAT_EQ(controller->getJoystickSpeed(), 1.0f);

    // One key is enough to make the load reset everything else: speed and double-tap time were
    // changed above and must come back as defaults.
    GameSave::getInstance()->setJoystickSettings({{"RateLimitDelay", engine::Value(0.3)}});
    controller->loadNavigationSettings();
    engine::ValueMap loaded = controller->navigationSettingsMap();
    EXPECT_FLOAT_EQ(loaded["RateLimitDelay"].asFloat(), 0.3f);
    // The one loaded setting differs from its default, so it is left out of the comparison.
    loaded.erase("RateLimitDelay");
    for (const auto& [key, value] : loaded) {
        EXPECT_FLOAT_EQ(value.asFloat(), defaults.at(key).asFloat()) << key;
    }
    // This one is missing from the compared map because it is not stored, but the load resets it
    // too.
    EXPECT_FLOAT_EQ(controller->getAxisYFactor(), -1.0f);

    // The first key repeat now comes after 0.3 s.
    std::vector<test::FocusItem*> items;
    for (int i = 0; i < 3; ++i) items.push_back(add(100.0f * i, 0));
    controller->setRootView(root, items[0], true);
    controller->update(0.0f);
    // The press itself moves the focus at once, from the first item to the second.
    controller->onKeyPressed(27, nullptr);
    // 0.29 s is just short of the loaded delay of 0.3 s, so nothing repeats yet. The next 0.02 s
    // brings the total to 0.31 s and the focus moves once more.
    step(0.29);
    EXPECT_EQ(GVFocus::getFocused(), items[1]);
    step(0.02);
    EXPECT_EQ(GVFocus::getFocused(), items[2]);
    controller->onKeyReleased(27, nullptr);
}

TEST_F(GVFocusSourcesTest, InputModeFollowsTheLastSource) {
    engine::EventDispatcher* events = director->getEventDispatcher();
    // A widget's own touch listener still gets the touch the mode listener saw.
    int widgetTouches = 0;
    auto* widget = engine::EventListenerTouchOneByOne::create();
    widget->onTouchBegan = [&widgetTouches](engine::Touch*, engine::Event*) {
        ++widgetTouches;
        return true;
    };
    events->addEventListenerWithFixedPriority(widget, 1);

    struct Case {
        const char* name;
        std::function<void()> input;
        int mode;
    };
    // The cases run in order on one controller, and those that keep the mode expect the mode left
    // by the case before. Moving a row can change what the rows after it should expect.
    const Case cases[] = {
        {"arrow key",
         [events] {
             // A key release alone is enough to switch to keyboard mode.
             engine::EventKeyboard key(engine::EventKeyboard::KEY_ARROW_UP, false);
             events->dispatchEvent(&key);
         },
         GVFocusController::kInputKeyboard},
        {"simulated escape keeps the mode", [this] { controller->simulateKeyPress(6); },
         GVFocusController::kInputKeyboard},
        {"real mouse move",
         [events] {
             engine::EventMouse move(engine::EventMouse::MouseEventType::MOUSE_MOVE);
             events->dispatchEvent(&move);
         },
         GVFocusController::kInputMouse},
        {"touch",
         [this] {
             intptr_t id = 7;
             float x = 100;
             float y = 100;
             director->getOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
             director->getOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
         },
         GVFocusController::kInputTouch},
        {"virtual mouse press is not a real mouse",
         [events] {
             // A GVEventMouse goes through the same dispatcher as a real mouse event, but the mode
             // stays on touch.
             GVEventMouse down(engine::EventMouse::MouseEventType::MOUSE_DOWN);
             events->dispatchEvent(&down);
         },
         GVFocusController::kInputTouch},
        {"page keys keep the mode",
         [this] {
             controller->simulateKeyPress(22);
             controller->simulateKeyPress(25);
         },
         GVFocusController::kInputTouch},
    };
    for (const Case& c : cases) {
        c.input();
        EXPECT_EQ(controller->getInputMode(), c.mode) << c.name;
    }
    // One touch was sent in all, and the virtual mouse press must not arrive as a second one.
    EXPECT_EQ(widgetTouches, 1);
    EXPECT_FALSE(controller->isPulseEnabled()) << "a real mouse move turns the pulse off";
    // A fixed-priority listener belongs to no node, so it is removed by hand. Its callback refers
    // to the local counter and must not outlive it.
    events->removeEventListener(widget);
}

TEST_F(GVFocusSourcesTest, ControllersShowMarkersOnPhonesAndTablets) {
    struct Case {
        GVPlatform::Profile profile;
        bool managed;
    };
    for (const Case& c :
         {Case{GVPlatform::Profile::Phone, true}, Case{GVPlatform::Profile::Tablet, true},
          Case{GVPlatform::Profile::Desktop, false}}) {
        GVPlatform::setDeviceProfile(c.profile);
        GVPlatform::setupDeviceInfo();
        // Phones and tablets start with hidden markers, so that the first connection has something
        // to reveal. The desktop starts with them shown.
        GVFocus::setMarkersHidden(c.managed);
        auto& center = gc::NotificationCenter::defaultCenter();
        gc::Controller first("First", gc::Controller::ProfileKind::Extended);
        gc::Controller second("Second", gc::Controller::ProfileKind::Extended);

        std::vector<bool> hidden;
        center.post(gc::Notification::ControllerDidConnect, &first);
        hidden.push_back(GVFocus::areMarkersHidden());
        center.post(gc::Notification::ControllerDidConnect, &second);
        hidden.push_back(GVFocus::areMarkersHidden());
        EXPECT_TRUE(controller->isGameControllerConnected());
        // One of two controllers is still connected here, so the markers must stay visible.
        center.post(gc::Notification::ControllerDidDisconnect, &first);
        hidden.push_back(GVFocus::areMarkersHidden());
        // With both gone again, the next profile starts with no controller connected.
        center.post(gc::Notification::ControllerDidDisconnect, &second);
        hidden.push_back(GVFocus::areMarkersHidden());

        // One entry per notification: first on, second on, first off, second off. On phones and
        // tablets the markers hide again only when the last controller leaves; on the desktop
        // nothing changes.
        const std::vector<bool> expected = c.managed
                                               ? std::vector<bool>{false, false, false, true}
                                               : std::vector<bool>{false, false, false, false};
        EXPECT_EQ(hidden, expected) << "device class " << GVPlatform::getDeviceClass();
        EXPECT_FALSE(controller->isOnlySiriRemoteConnected());
    }
}

}  // namespace
