#pragma once

#include <functional>

#include "system/gamecontroller/ControllerElement.h"

namespace gc {

// A button: a value from 0 (released) to 1 (fully pressed) and a pressed
// state that follows from it.
class ButtonInput : public ControllerElement {
public:
    using ValueChangedHandler = std::function<void(ButtonInput* button, float value, bool pressed)>;

    // The value above which an analog button counts as pressed.
    static constexpr float kPressedThreshold = 0.5f;

    explicit ButtonInput(bool analog = false) : ControllerElement(analog) {}

    float value() const { return value_; }
    bool isPressed() const { return pressed_; }

    void setValueChangedHandler(ValueChangedHandler handler) { handler_ = std::move(handler); }

    // Takes the value the device reports (clamped to 0..1). When it differs
    // from the current one, calls the handler and reports the change.
    void setValue(float value);

private:
    float value_ = 0.0f;
    bool pressed_ = false;
    ValueChangedHandler handler_;
};

}  // namespace gc
