/*
 * Clamps a reported axis value and stores it before the handler runs, so callbacks see the new
 * state.
 */
#include "system/gamecontroller/AxisInput.h"

#include <algorithm>

namespace gc {

void AxisInput::setValue(float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (value == value_) return;
    value_ = value;
    if (handler_) handler_(this, value_);
    reportChange();
}

}  // namespace gc
