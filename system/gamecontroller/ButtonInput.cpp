/*
 * Clamps a reported button value, derives the pressed state and stores both before the handler
 * runs.
 */
#include "system/gamecontroller/ButtonInput.h"

#include <algorithm>

namespace gc {

void ButtonInput::setValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // An analog button at exactly kPressedThreshold is not pressed yet.
    const bool pressed = isAnalog() ? value > kPressedThreshold : value > 0.0f;
    if (value == value_ && pressed == pressed_) return;
    value_ = value;
    pressed_ = pressed;
    if (handler_) handler_(this, value_, pressed_);
    reportChange();
}

}  // namespace gc
