#pragma once

#include <functional>

#include "system/gamecontroller/ControllerElement.h"

namespace gc {

// One axis of a thumbstick or direction pad, from -1 to 1; positive is right
// on x axes and up on y axes.
class AxisInput : public ControllerElement {
public:
    using ValueChangedHandler = std::function<void(AxisInput* axis, float value)>;

    explicit AxisInput(bool analog = true) : ControllerElement(analog) {}

    float value() const { return value_; }

    void setValueChangedHandler(ValueChangedHandler handler) { handler_ = std::move(handler); }

    // Takes the value the device reports (clamped to -1..1). When it differs
    // from the current one, calls the handler and reports the change.
    void setValue(float value);

private:
    float value_ = 0.0f;
    ValueChangedHandler handler_;
};

}  // namespace gc
