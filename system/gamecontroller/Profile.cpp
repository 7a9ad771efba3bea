/*
 * Gives an element the back pointer through which it reports changes.
 */
#include "system/gamecontroller/Profile.h"

#include "system/gamecontroller/ControllerElement.h"

namespace gc {

void Profile::adopt(ControllerElement& element) {
    element.profile_ = this;
}

}  // namespace gc
