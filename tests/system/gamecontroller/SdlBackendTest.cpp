#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/ExtendedGamepad.h"
#include "system/gamecontroller/NotificationCenter.h"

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
        if (joystick != nullptr) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        gc::Controller::pumpEvents();
        gc::NotificationCenter::defaultCenter().removeObserver(this);
    }

    void attach(const char* name) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        gc::Controller::pumpEvents();
    }

    void setButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        gc::Controller::pumpEvents();
    }
    void setAxis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        gc::Controller::pumpEvents();
    }

    std::vector<gc::Controller*> connected;
    std::vector<gc::Controller*> disconnected;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlBackendTest, ConnectsReportsElementsAndDisconnects) {
    attach("Test Pad");
    ASSERT_EQ(connected.size(), 1u);
    gc::Controller* controller = connected[0];
    EXPECT_EQ(controller->vendorName(), "Test Pad");
    gc::ExtendedGamepad* pad = controller->extendedGamepad();
    ASSERT_NE(pad, nullptr);

    setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    EXPECT_FLOAT_EQ(pad->leftThumbstick().yAxis().value(), 1.0f);
    EXPECT_TRUE(pad->leftThumbstick().up().isPressed());
    setAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_FLOAT_EQ(pad->rightThumbstick().xAxis().value(), 1.0f);
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_FLOAT_EQ(pad->leftTrigger().value(), 1.0f);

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
        setButton(c.button, true);
        EXPECT_TRUE(c.element->isPressed());
        setButton(c.button, false);
        EXPECT_FALSE(c.element->isPressed());
    }

    int pauses = 0;
    controller->setControllerPausedHandler([&](gc::Controller*) { ++pauses; });
    setButton(SDL_CONTROLLER_BUTTON_START, true);
    setButton(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(pauses, 1);

    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    gc::Controller::pumpEvents();
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0], controller);
}

}  // namespace
