#pragma once

#include <functional>

#include "system/gamecontroller/ButtonInput.h"
#include "system/gamecontroller/DirectionPad.h"
#include "system/gamecontroller/Profile.h"

namespace gc {

// The standard profile: a direction pad, four face buttons and two
// shoulders. No thumbsticks, triggers or extra buttons.
class Gamepad : public Profile {
public:
    using ValueChangedHandler = std::function<void(Gamepad* gamepad, ControllerElement* element)>;

    Gamepad();

    DirectionPad& dpad() { return dpad_; }
    ButtonInput& buttonA() { return buttonA_; }
    ButtonInput& buttonB() { return buttonB_; }
    ButtonInput& buttonX() { return buttonX_; }
    ButtonInput& buttonY() { return buttonY_; }
    ButtonInput& leftShoulder() { return leftShoulder_; }
    ButtonInput& rightShoulder() { return rightShoulder_; }

    // Called with the top-level element after each change.
    void setValueChangedHandler(ValueChangedHandler handler) { handler_ = std::move(handler); }

private:
    void elementChanged(ControllerElement* element) override;

    DirectionPad dpad_{false};
    ButtonInput buttonA_;
    ButtonInput buttonB_;
    ButtonInput buttonX_;
    ButtonInput buttonY_;
    ButtonInput leftShoulder_;
    ButtonInput rightShoulder_;
    ValueChangedHandler handler_;
};

}  // namespace gc
