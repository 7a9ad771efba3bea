#pragma once

#include <functional>

#include "system/gamecontroller/AxisInput.h"
#include "system/gamecontroller/ButtonInput.h"
#include "system/gamecontroller/ControllerElement.h"

namespace gc {

// A two-axis input: a direction pad or a thumbstick. Its four direction
// buttons follow the axes (up is pressed by a positive y).
class DirectionPad : public ControllerElement {
public:
    using ValueChangedHandler = std::function<void(DirectionPad* pad, float x, float y)>;

    explicit DirectionPad(bool analog);

    AxisInput& xAxis() { return xAxis_; }
    AxisInput& yAxis() { return yAxis_; }
    ButtonInput& up() { return up_; }
    ButtonInput& down() { return down_; }
    ButtonInput& left() { return left_; }
    ButtonInput& right() { return right_; }

    void setValueChangedHandler(ValueChangedHandler handler) { handler_ = std::move(handler); }

    // Moves the pad to (x, y), each clamped to -1..1. Every part that changes
    // calls its own handler; then, when anything changed, the pad's handler
    // runs and the pad reports one change to its profile.
    void setValue(float x, float y);

private:
    AxisInput xAxis_;
    AxisInput yAxis_;
    ButtonInput up_;
    ButtonInput down_;
    ButtonInput left_;
    ButtonInput right_;
    ValueChangedHandler handler_;
};

}  // namespace gc
