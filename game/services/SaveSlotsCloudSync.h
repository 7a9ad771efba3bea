#pragma once

#include <functional>

#include "engine/base/Value.h"

class ServiceCloudSave;
class ServiceRequest;

// Keeps the cloud-save service's cache of the three save slots fresh while
// the title screen is up, and after each refresh lets the cloud copy of a
// slot replace the device's when the save game's comparison says it wins
// without asking. Ticks every half second; a sync is due a minute after the
// last one, or as soon as the cloud reports a change. Dispatches
// "save_slots_cloud_sync_started" when its request goes out and
// "save_slots_cloud_sync_finished" when it ends.
class SaveSlotsCloudSync {
public:
    // A finished sync's status from this one up: the cloud could not be used.
    static constexpr int kCloudUnavailableStatus = 9000;
    // The status of a sync whose request the services dropped unanswered.
    static constexpr int kNoAnswerStatus = 9000;
    static constexpr float kTickInterval = 0.5f;
    static constexpr double kSyncInterval = 60.0;
    static constexpr int kSlotCount = 3;

    using DoneCallback = std::function<void(ServiceRequest*)>;

    // What the sync needs of the save game, which sits above the services:
    // the cloud-saving option, a slot's file, the comparison of two copies
    // and the adoption of a cloud copy. The save game installs it.
    struct SlotStore {
        std::function<bool()> isCloudSaveEnabled;
        std::function<engine::ValueMap(int slot)> readSlot;
        std::function<int(const engine::ValueMap& local, const engine::ValueMap& cloud)>
            compareSlots;
        std::function<void(int slot, const engine::ValueMap& cloud)> adoptCloudCopy;
    };
    static void setSlotStore(SlotStore store);
    // The answer of the comparison that lets the cloud copy win.
    static constexpr int kTakeCloud = 4;

    SaveSlotsCloudSync();
    virtual ~SaveSlotsCloudSync();
    SaveSlotsCloudSync(const SaveSlotsCloudSync&) = delete;
    SaveSlotsCloudSync& operator=(const SaveSlotsCloudSync&) = delete;

    void update(float dt);
    // Starts a sync when none runs and one is due (or `force`); `done` gets
    // the finished request.
    void sync(bool force, DoneCallback done);
    // Drops the sync in progress: neither `done` nor the finished event
    // follows.
    void cancel();
    bool isSyncing() const;
    // The state of the request in progress, else of the last one (-1 after a
    // start or a cancel, before any answer).
    int getStatus() const;
    bool needsSync() const;

    // Cloud saving is on and the cloud-save service is there and available.
    static bool isCloudAvailable();
    static ServiceCloudSave* cloudService();

private:
    ServiceRequest* currentRequest() const;
    void onFinished(ServiceRequest* request, const DoneCallback& done);
    // The request was dropped without its completion (the time limit).
    void onAbandoned();
    static double now();

    int requestId_ = 0;  // 0: none in progress
    double lastChangeEpoch_ = 0;
    double lastSyncTime_ = 0;
    int lastResult_ = -1;
    double interval_ = kSyncInterval;
};
