/*
 * Declares a profile that holds its elements by value and hands out references to them. Input code
 * sets values through those references; each changed element then calls back into
 * elementChanged(), which runs the profile's handler.
 */
#pragma once

#include <functional>

#include "system/gamecontroller/ButtonInput.h"
#include "system/gamecontroller/DirectionPad.h"
#include "system/gamecontroller/Profile.h"

namespace gc {

// The extended profile: everything of the standard one plus two thumbsticks
// (each with its button), two analog triggers and an options button.
class ExtendedGamepad : public Profile {
public:
    using ValueChangedHandler =
        std::function<void(ExtendedGamepad* gamepad, ControllerElement* element)>;

    // Adopts the elements, which store a pointer back to this object; the profile must therefore
    // stay at one address, and the base class forbids copying.
    ExtendedGamepad();

    // This reference, like those from the accessors below, is valid only as long as the profile
    // lives.
    DirectionPad& dpad() { return dpad_; }
    ButtonInput& buttonA() { return buttonA_; }
    ButtonInput& buttonB() { return buttonB_; }
    ButtonInput& buttonX() { return buttonX_; }
    ButtonInput& buttonY() { return buttonY_; }
    ButtonInput& leftShoulder() { return leftShoulder_; }
    ButtonInput& rightShoulder() { return rightShoulder_; }
    ButtonInput& leftTrigger() { return leftTrigger_; }
    ButtonInput& rightTrigger() { return rightTrigger_; }
    DirectionPad& leftThumbstick() { return leftThumbstick_; }
    DirectionPad& rightThumbstick() { return rightThumbstick_; }
    ButtonInput& leftThumbstickButton() { return leftThumbstickButton_; }
    ButtonInput& rightThumbstickButton() { return rightThumbstickButton_; }
    ButtonInput& buttonOptions() { return buttonOptions_; }

    // Called with the top-level element after each change.
    void setValueChangedHandler(ValueChangedHandler handler) { handler_ = std::move(handler); }

private:
    // Private, yet reachable for elements: they call it through Profile, which names
    // ControllerElement a friend.
    void elementChanged(ControllerElement* element) override;

    // Digital: its axes and direction buttons are marked as on/off too, since the pad passes the
    // flag to its parts.
    DirectionPad dpad_{false};
    ButtonInput buttonA_;
    ButtonInput buttonB_;
    ButtonInput buttonX_;
    ButtonInput buttonY_;
    ButtonInput leftShoulder_;
    ButtonInput rightShoulder_;
    // The triggers are analog, so they can rest between 0 and 1; the shoulders above use the
    // on/off default.
    ButtonInput leftTrigger_{true};
    ButtonInput rightTrigger_{true};
    DirectionPad leftThumbstick_{true};
    DirectionPad rightThumbstick_{true};
    ButtonInput leftThumbstickButton_;
    ButtonInput rightThumbstickButton_;
    ButtonInput buttonOptions_;
    ValueChangedHandler handler_;
};

}  // namespace gc
