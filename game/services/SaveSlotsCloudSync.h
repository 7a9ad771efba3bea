#pragma once

#include <functional>

// Brings the save slots on the device and their copies in the cloud into
// agreement. This one keeps the slots on the device only: a sync completes
// at once, reporting "save_slots_cloud_sync_started" and
// "save_slots_cloud_sync_finished" as a cloud sync would.
class SaveSlotsCloudSync {
public:
    // Status codes from this one up mean the cloud could not be reached.
    static constexpr int kCloudUnavailableStatus = 9000;

    SaveSlotsCloudSync() = default;
    virtual ~SaveSlotsCloudSync() = default;
    SaveSlotsCloudSync(const SaveSlotsCloudSync&) = delete;
    SaveSlotsCloudSync& operator=(const SaveSlotsCloudSync&) = delete;

    // Starts a sync (only when one is due, unless `force`); `done` runs when
    // it has finished.
    virtual void sync(bool force, const std::function<void()>& done);
    virtual void cancel() { syncing_ = false; }
    virtual bool isCloudAvailable() const { return false; }
    bool isSyncing() const { return syncing_; }
    int getStatus() const { return status_; }
    int getSyncCount() const { return syncCount_; }

private:
    bool syncing_ = false;
    int status_ = 0;
    int syncCount_ = 0;
};
