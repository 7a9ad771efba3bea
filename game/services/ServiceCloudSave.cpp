/*
 * Keeps the process-wide slot reader that pushes draw on, and passes abandoned requests on to the
 * listener by id.
 */
#include "game/services/ServiceCloudSave.h"

#include "game/services/ServiceRequest.h"

namespace {

ServiceCloudSave::SlotReader& slotReader() {
    // Built on first use, so a reader may be installed at any time.
    static ServiceCloudSave::SlotReader reader;
    return reader;
}

}  // namespace

void ServiceCloudSave::setSlotReader(SlotReader reader) {
    slotReader() = std::move(reader);
}

engine::ValueMap ServiceCloudSave::readSlot(int slot) {
    return slotReader() ? slotReader()(slot) : engine::ValueMap();
}

void ServiceCloudSave::onRequestAbandoned(ServiceRequest& request) {
    Service::onRequestAbandoned(request);
    if (abandonListener_) abandonListener_(request.getId());
}
