/*
 * Feeds a virtual SDL joystick through the real discovery and event path and checks what arrives
 * at the controller objects. The fixture starts discovery, then observes the connect and
 * disconnect notifications, which collect the controllers in two vectors. Tests change the device
 * and read the elements straight afterwards, so they rely on the device helper's calls having
 * delivered the events by the time they return. A second test checks that starting discovery
 * leaves the process's signal handling alone.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/ExtendedGamepad.h"
#include "system/gamecontroller/NotificationCenter.h"
#include "tests/support/VirtualPad.h"

namespace {

// Drives the hardware path with SDL's virtual joysticks: no device and no
// display are needed.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        gc::Controller::startWirelessControllerDiscovery(nullptr);
        auto& center = gc::NotificationCenter::defaultCenter();
        center.addObserver(this, gc::Notification::ControllerDidConnect,
                           [this](gc::Controller* c) { connected.push_back(c); });
        center.addObserver(this, gc::Notification::ControllerDidDisconnect,
                           [this](gc::Controller* c) { disconnected.push_back(c); });
    }
    void TearDown() override {
        // The device goes first, while the observers can still record its disconnect. The
        // observers capture this fixture, so they must be gone before it is destroyed.
        device.detach();
        gc::NotificationCenter::defaultCenter().removeObserver(this);
    }


    std::vector<gc::Controller*> connected;
    std::vector<gc::Controller*> disconnected;
    test::VirtualPad device;
};

TEST_F(SdlBackendTest, ConnectsReportsElementsAndDisconnects) {
    ASSERT_TRUE(device.attach("Test Pad")) << test::VirtualPad::error();
    ASSERT_EQ(connected.size(), 1u);
    gc::Controller* controller = connected[0];
    EXPECT_EQ(controller->vendorName(), "Test Pad");
    gc::ExtendedGamepad* pad = controller->extendedGamepad();
    ASSERT_NE(pad, nullptr);

    // SDL's y axis grows downwards and the element's grows upwards, so the sign flips. The raw
    // range is lopsided, -32768 to 32767, yet both ends must come out as exactly 1 in size.
    device.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    EXPECT_FLOAT_EQ(pad->leftThumbstick().yAxis().value(), 1.0f);
    EXPECT_TRUE(pad->leftThumbstick().up().isPressed());
    device.setAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_FLOAT_EQ(pad->rightThumbstick().xAxis().value(), 1.0f);
    device.setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_FLOAT_EQ(pad->leftTrigger().value(), 1.0f);

    // Pairs an SDL button with the element it must drive. The pointers lead into the connected
    // controller's pad, so the table is used before the device is detached.
    struct ButtonCase {
        SDL_GameControllerButton button;
        gc::ButtonInput* element;
    };
    const ButtonCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, &pad->buttonA()},
        {SDL_CONTROLLER_BUTTON_Y, &pad->buttonY()},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, &pad->rightShoulder()},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, &pad->leftThumbstickButton()},
        {SDL_CONTROLLER_BUTTON_BACK, &pad->buttonOptions()},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, &pad->dpad().left()},
    };
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.button);
        device.setButton(c.button, true);
        EXPECT_TRUE(c.element->isPressed());
        device.setButton(c.button, false);
        EXPECT_FALSE(c.element->isPressed());
    }

    int pauses = 0;
    // The start button is missing from the table above because it arrives as a pause. The press
    // and release together count once.
    controller->setControllerPausedHandler([&](gc::Controller*) { ++pauses; });
    device.setButton(SDL_CONTROLLER_BUTTON_START, true);
    device.setButton(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(pauses, 1);

    device.detach();
    ASSERT_EQ(disconnected.size(), 1u);
    // Compares the pointer without following it, so the check does not depend on the controller
    // outliving its disconnect.
    EXPECT_EQ(disconnected[0], controller);
}

// Looking for controllers leaves the stop signals to the program: caught
// for a quit event that nothing reads, they would no longer end it.
TEST_F(SdlBackendTest, TheStopSignalsKeepTheirDefaultAction) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        struct sigaction action {};
        // With a null new action, sigaction just reports the current one and changes nothing.
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL);
    }
}

}  // namespace
