/*
 * Follows each sync by the id of one service request. sync() sends the request and keeps its id;
 * the sync then ends in onFinished() when the service answers, in onAbandoned() when a tick finds
 * the request gone, or in cancel(), and each of these sets the id back to zero. Slots are read,
 * compared and replaced only through the installed SlotStore, and until that is set no sync
 * starts.
 */
#include "game/services/SaveSlotsCloudSync.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "game/services/ServiceCloudSave.h"
#include "game/services/ServiceRequest.h"
#include "game/services/ServicesController.h"

namespace {

constexpr const char* kScheduleKey = "SaveSlotsCloudSync";
constexpr const char* kStartedEvent = "save_slots_cloud_sync_started";
constexpr const char* kFinishedEvent = "save_slots_cloud_sync_finished";

// One store for all instances, built on first use so that it may be installed at any point of
// start-up.
SaveSlotsCloudSync::SlotStore& slotStore() {
    static SaveSlotsCloudSync::SlotStore store;
    return store;
}

void dispatch(const char* event) {
    if (auto* director = engine::Director::getInstance())
        director->getEventDispatcher()->dispatchCustomEvent(event);
}

}  // namespace

void SaveSlotsCloudSync::setSlotStore(SlotStore store) {
    slotStore() = std::move(store);
}

SaveSlotsCloudSync::SaveSlotsCloudSync() {
    if (auto* director = engine::Director::getInstance()) {
        // The callback captures `this`, so the destructor has to unschedule it with the same key
        // and target.
        director->getScheduler()->schedule([this](float dt) { update(dt); }, this, kTickInterval,
                                           false, kScheduleKey);
    }
}

SaveSlotsCloudSync::~SaveSlotsCloudSync() {
    // The request's completion captures `this` too, so it must be dropped before the object goes.
    cancel();
    if (auto* director = engine::Director::getInstance())
        director->getScheduler()->unschedule(kScheduleKey, this);
}

double SaveSlotsCloudSync::now() {
    return ServiceRequest::currentTime();
}

ServiceCloudSave* SaveSlotsCloudSync::cloudService() {
    // Gives null both for a missing service and for one of another type, so callers have a single
    // case to test.
    return dynamic_cast<ServiceCloudSave*>(
        ServicesController::getInstance()->getService(ServiceCloudSave::kType));
}

bool SaveSlotsCloudSync::isCloudAvailable() {
    const SlotStore& store = slotStore();
    // Calling an empty std::function throws, hence the test before the call.
    if (!store.isCloudSaveEnabled || !store.isCloudSaveEnabled()) return false;
    ServiceCloudSave* cloud = cloudService();
    return cloud != nullptr && cloud->isAvailable();
}

ServiceRequest* SaveSlotsCloudSync::currentRequest() const {
    if (requestId_ == 0) return nullptr;
    ServiceCloudSave* cloud = cloudService();
    if (cloud == nullptr) return nullptr;
    const std::vector<ServiceRequest*> requests = cloud->getRequests();
    auto it = std::find_if(requests.begin(), requests.end(), [this](ServiceRequest* request) {
        return request->getId() == requestId_;
    });
    return it == requests.end() ? nullptr : *it;
}

void SaveSlotsCloudSync::update(float /*dt*/) {
    // Only the id is kept: a request the services dropped at their time
    // limit is gone, and its completion never comes.
    if (requestId_ != 0 && currentRequest() == nullptr) onAbandoned();
    sync(false, nullptr);
}

bool SaveSlotsCloudSync::needsSync() const {
    if (!isCloudAvailable()) return false;
    // With the last sync at 100 and an interval of 60, a sync is not yet due at 160 but is just
    // after it.
    if (now() > lastSyncTime_ + interval_) return true;
    // Tests for a difference, not a later time, so an epoch that moves backwards also counts as a
    // change.
    return cloudService()->getLastChangeEpoch() != lastChangeEpoch_;
}

bool SaveSlotsCloudSync::isSyncing() const {
    if (requestId_ != 0) {
        ServiceRequest* request = currentRequest();
        return request != nullptr && request->getState() == ServiceRequest::kStateInProgress;
    }
    return lastResult_ == ServiceRequest::kStateInProgress;
}

int SaveSlotsCloudSync::getStatus() const {
    if (requestId_ != 0) {
        if (ServiceRequest* request = currentRequest()) return request->getState();
    }
    // Also reached when the id's request has vanished, until the next tick calls onAbandoned().
    return lastResult_;
}

void SaveSlotsCloudSync::sync(bool force, DoneCallback done) {
    if (!isCloudAvailable()) return;
    if (isSyncing()) return;
    if (!force && !needsSync()) return;
    lastResult_ = -1;
    // Set before the request goes out, so a sync that fails or cannot start also uses up the
    // interval instead of being due again by time at the next tick.
    lastSyncTime_ = now();
    ServiceRequest* request = cloudService()->cacheSlots(
        [this, done = std::move(done)](ServiceRequest* finished) { onFinished(finished, done); });
    // No started event is sent here, so listeners are not left waiting for a finished one.
    if (request == nullptr) return;
    requestId_ = request->getId();
    dispatch(kStartedEvent);
}

void SaveSlotsCloudSync::onFinished(ServiceRequest* request, const DoneCallback& done) {
    // Cleared before any callback runs, so `done` or a listener can start another sync without the
    // old id in the way.
    requestId_ = 0;
    ServiceCloudSave* cloud = cloudService();
    const SlotStore& store = slotStore();
    // A failed request leaves the slots alone, but the steps below still run, so whoever waits for
    // the end hears of it.
    if (request->getState() == ServiceRequest::kStateDone && cloud != nullptr && store.readSlot &&
        store.compareSlots && store.adoptCloudCopy) {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            const engine::ValueMap cached = cloud->getCachedSlot(slot);
            // Conflicts and deletions wait for the player to pick the slot.
            if (store.compareSlots(store.readSlot(slot), cached) == kTakeCloud)
                store.adoptCloudCopy(slot, cached);
        }
    }
    // Recorded after a failure as well; otherwise the same change would make a sync due at every
    // tick.
    if (cloud != nullptr) lastChangeEpoch_ = cloud->getLastChangeEpoch();
    // Set before `done` and the event, so that both can read the final state from getStatus().
    lastResult_ = request->getState();
    if (done) done(request);
    dispatch(kFinishedEvent);
}

void SaveSlotsCloudSync::onAbandoned() {
    engine::log("SaveSlotsCloudSync: request %d gave no answer; the sync ends without the cloud",
                requestId_);
    requestId_ = 0;
    // This value reaches kCloudUnavailableStatus, so the listeners of the event below can tell
    // that the cloud was not used. `done` is not called, as there is no request left to give it.
    lastResult_ = kNoAnswerStatus;
    dispatch(kFinishedEvent);
}

void SaveSlotsCloudSync::cancel() {
    if (requestId_ == 0) return;
    if (ServiceCloudSave* cloud = cloudService()) cloud->deleteRequest(requestId_);
    // The time of the last sync is kept, so an unforced sync after a cancel still waits for the
    // interval or a cloud change.
    requestId_ = 0;
}
