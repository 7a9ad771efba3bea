#include "game/services/SaveSlotsCloudSync.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"

void SaveSlotsCloudSync::sync(bool /*force*/, const std::function<void()>& done) {
    ++syncCount_;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    syncing_ = true;
    events->dispatchCustomEvent("save_slots_cloud_sync_started");
    // Nothing to compare with: the slots on the device are the truth.
    syncing_ = false;
    status_ = 0;
    events->dispatchCustomEvent("save_slots_cloud_sync_finished");
    if (done) done();
}
