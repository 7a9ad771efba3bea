/*
 * Passes a change up to the owning profile unless a collection reports it instead.
 */
#include "system/gamecontroller/ControllerElement.h"

#include "system/gamecontroller/Profile.h"

namespace gc {

void ControllerElement::reportChange() {
    if (collection_ == nullptr && profile_ != nullptr) profile_->elementChanged(this);
}

}  // namespace gc
