/*
 * Declares the slot operations in two kinds: getters that answer from the cache, and calls that
 * return a request the base class owns.
 */
#pragma once

#include <string>

#include "game/services/ServiceCloudSave.h"

// The cloud saves over the CloudKit wrapper's entry points.
class ServiceCloudSaveApple : public ServiceCloudSave {
public:
    ServiceCloudSaveApple();

    // Needs "container_name"; availability follows once the account is
    // checked.
    bool init(engine::ValueMap& params) override;
    void shutdown() override;
    bool isAvailable() override;
    void getRequestStatus(int id) override;
    void deleteRequest(int id) override;

    engine::ValueMap getCachedSlot(int slot) override;
    std::string getCachedSlotText(int slot) override;
    std::string getCachedSlotETag(int slot) override;
    double getCachedSlotDate(int slot) override;
    double getLastChangeEpoch() override;
    std::string getContainerName() override;
    ServiceRequest* cacheSlots(Callback callback) override;
    ServiceRequest* deleteSlot(int slot, Callback callback, bool logical) override;
    // Callers must check for null before using the result, as an empty slot starts no request and
    // its callback never runs.
    ServiceRequest* pushSlot(int slot, bool force, Callback callback) override;
    ServiceRequest* pushFile(const std::string& name, const std::string& data, const std::string& etag,
                             Callback callback) override;
    void forgetCachedSlot(int slot) override;

    // Names the records already stored in players' databases, so a changed format would no longer
    // find them.
    static std::string recordName(int slot);

private:
    // Empty until init has found the name.
    std::string containerName_;
};
