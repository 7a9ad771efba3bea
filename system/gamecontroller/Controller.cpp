/*
 * Holds the gamepad profile picked at construction, if any, and passes pause presses to the paused
 * handler. Discovery and pumping go to the one SdlBackend, so they affect all hardware
 * controllers.
 */
#include "system/gamecontroller/Controller.h"

#include "system/gamecontroller/ExtendedGamepad.h"
#include "system/gamecontroller/Gamepad.h"
#include "system/gamecontroller/SdlBackend.h"

namespace gc {

Controller::Controller(std::string vendorName, ProfileKind profile)
    : vendorName_(std::move(vendorName)) {
    if (profile == ProfileKind::Standard) gamepad_ = std::make_unique<Gamepad>();
    if (profile == ProfileKind::Extended) extendedGamepad_ = std::make_unique<ExtendedGamepad>();
}

// Defaulted here, where both profile types are complete, because unique_ptr cannot delete a
// forward-declared type.
Controller::~Controller() = default;

void Controller::pressPause() {
    if (pausedHandler_) pausedHandler_(this);
}

void Controller::startWirelessControllerDiscovery(const std::function<void()>& completion) {
    SdlBackend::instance().start();
    if (completion) completion();
}

void Controller::pumpEvents() {
    SdlBackend::instance().pump();
}

}  // namespace gc
