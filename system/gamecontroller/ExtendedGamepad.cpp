/*
 * Ties the extended profile's elements to it at construction and forwards each reported change to
 * the profile's handler.
 */
#include "system/gamecontroller/ExtendedGamepad.h"

namespace gc {

ExtendedGamepad::ExtendedGamepad() {
    for (ControllerElement* element : {
             static_cast<ControllerElement*>(&dpad_),
             static_cast<ControllerElement*>(&buttonA_),
             static_cast<ControllerElement*>(&buttonB_),
             static_cast<ControllerElement*>(&buttonX_),
             static_cast<ControllerElement*>(&buttonY_),
             static_cast<ControllerElement*>(&leftShoulder_),
             static_cast<ControllerElement*>(&rightShoulder_),
             static_cast<ControllerElement*>(&leftTrigger_),
             static_cast<ControllerElement*>(&rightTrigger_),
             static_cast<ControllerElement*>(&leftThumbstick_),
             static_cast<ControllerElement*>(&rightThumbstick_),
             static_cast<ControllerElement*>(&leftThumbstickButton_),
             static_cast<ControllerElement*>(&rightThumbstickButton_),
             static_cast<ControllerElement*>(&buttonOptions_),
         }) {
        // An element left out of this list keeps a null profile, so its changes would reach its
        // own handler but not the profile's. A new member must be added here too.
        adopt(*element);
    }
}

// Parts of a pad do not arrive here: moving a thumbstick yields one call with the stick itself,
// not with its axes or buttons.
void ExtendedGamepad::elementChanged(ControllerElement* element) {
    if (handler_) handler_(this, element);
}

}  // namespace gc
