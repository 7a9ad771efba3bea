/*
 * Tests the controller input model without hardware by calling the setters directly. A value set
 * on a composite element such as a stick passes to its axes and direction buttons, whose handlers
 * run first, and then to the handler of the profile that owns the element. Setting an unchanged
 * value stops before any handler. The last test covers which profile a controller exposes and how
 * a pause press reaches its handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/gamecontroller/Controller.h"
#include "system/gamecontroller/ExtendedGamepad.h"
#include "system/gamecontroller/Gamepad.h"

namespace {

// One position to set and the four button states expected from it; the name appears in the trace
// when a case fails.
struct PadCase {
    const char* name;
    float x, y;
    bool up, down, left, right;
};

TEST(ElementTest, DirectionPadButtonsFollowTheAxes) {
    const PadCase cases[] = {
        {"up", 0, 1, true, false, false, false},
        {"down", 0, -1, false, true, false, false},
        {"left", -1, 0, false, false, true, false},
        {"right", 1, 0, false, false, false, true},
        {"up and right", 1, 1, true, false, false, true},
        {"out of range is clamped", 0, 3, true, false, false, false},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        gc::DirectionPad pad(false);
        pad.setValue(c.x, c.y);
        EXPECT_EQ(pad.up().isPressed(), c.up);
        EXPECT_EQ(pad.down().isPressed(), c.down);
        EXPECT_EQ(pad.left().isPressed(), c.left);
        EXPECT_EQ(pad.right().isPressed(), c.right);
        // Matters for the case that sets y to 3: the axis must hold at most 1, while up still
        // counts as pressed.
        EXPECT_LE(pad.yAxis().value(), 1.0f);
    }
}

TEST(ElementTest, HandlersRunOncePerChangeAndTheProfileSeesTheTopLevelElement) {
    gc::ExtendedGamepad pad;
    std::vector<std::string> calls;
    std::vector<gc::ControllerElement*> profileElements;
    // Receives the element that belongs directly to the profile: moving the y axis reports the
    // whole left stick, not the axis.
    pad.setValueChangedHandler([&](gc::ExtendedGamepad*, gc::ControllerElement* element) {
        calls.push_back("profile");
        profileElements.push_back(element);
    });
    pad.leftThumbstick().yAxis().setValueChangedHandler(
        [&](gc::AxisInput*, float value) { calls.push_back("y " + std::to_string(value)); });
    // Registered to show silence: x stays 0 throughout, so "x" must be absent from the calls.
    pad.leftThumbstick().xAxis().setValueChangedHandler(
        [&](gc::AxisInput*, float) { calls.push_back("x"); });
    pad.buttonA().setValueChangedHandler([&](gc::ButtonInput*, float, bool pressed) {
        calls.push_back(pressed ? "A down" : "A up");
    });

    pad.leftThumbstick().setValue(0.0f, 0.5f);
    pad.leftThumbstick().setValue(0.0f, 0.5f);  // unchanged: nothing runs
    pad.buttonA().setValue(1.0f);
    pad.buttonA().setValue(1.0f);
    pad.buttonA().setValue(0.0f);

    // Three real changes give six entries, the element's own handler before the profile's each
    // time. std::to_string prints six decimals, hence 0.500000.
    EXPECT_EQ(calls, (std::vector<std::string>{"y 0.500000", "profile", "A down", "profile", "A up",
                                               "profile"}));
    // An assertion that ends the test, as the lines below index into the vector.
    ASSERT_EQ(profileElements.size(), 3u);
    EXPECT_EQ(profileElements[0], &pad.leftThumbstick());
    EXPECT_EQ(profileElements[1], &pad.buttonA());
}

TEST(ElementTest, AnalogButtonsArePressedAboveTheThreshold) {
    gc::ExtendedGamepad pad;
    EXPECT_TRUE(pad.leftTrigger().isAnalog());
    EXPECT_FALSE(pad.buttonA().isAnalog());
    // These two values bracket the threshold without fixing it: it has to lie from 0.25 up to
    // below 0.75.
    pad.leftTrigger().setValue(0.25f);
    EXPECT_FALSE(pad.leftTrigger().isPressed());
    pad.leftTrigger().setValue(0.75f);
    EXPECT_TRUE(pad.leftTrigger().isPressed());
    EXPECT_FLOAT_EQ(pad.leftTrigger().value(), 0.75f);
}

TEST(ElementTest, ControllerHasTheProfileItWasMadeWith) {
    gc::Controller none("", gc::Controller::ProfileKind::None);
    gc::Controller standard("Pad", gc::Controller::ProfileKind::Standard);
    gc::Controller extended("Pad", gc::Controller::ProfileKind::Extended);
    // A getter answers null for a profile of the other kind; an extended controller does not
    // double as a standard one.
    EXPECT_EQ(none.gamepad(), nullptr);
    EXPECT_EQ(none.extendedGamepad(), nullptr);
    EXPECT_NE(standard.gamepad(), nullptr);
    EXPECT_EQ(standard.extendedGamepad(), nullptr);
    EXPECT_EQ(extended.gamepad(), nullptr);
    EXPECT_NE(extended.extendedGamepad(), nullptr);

    int pauses = 0;
    none.pressPause();  // no handler: nothing happens
    none.setControllerPausedHandler([&](gc::Controller* c) {
        EXPECT_EQ(c, &none);
        ++pauses;
    });
    none.pressPause();
    EXPECT_EQ(pauses, 1);
}

}  // namespace
