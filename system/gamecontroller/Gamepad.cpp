/*
 * Connects the standard profile's elements to it and forwards their changes to its handler.
 */
#include "system/gamecontroller/Gamepad.h"

namespace gc {

Gamepad::Gamepad() {
    for (ControllerElement* element :
         {static_cast<ControllerElement*>(&dpad_), static_cast<ControllerElement*>(&buttonA_),
          static_cast<ControllerElement*>(&buttonB_), static_cast<ControllerElement*>(&buttonX_),
          static_cast<ControllerElement*>(&buttonY_),
          static_cast<ControllerElement*>(&leftShoulder_),
          static_cast<ControllerElement*>(&rightShoulder_)}) {
        // Without this call the element has no profile to report to, so an element added to the
        // class belongs in the list above.
        adopt(*element);
    }
}

void Gamepad::elementChanged(ControllerElement* element) {
    if (handler_) handler_(this, element);
}

}  // namespace gc
