#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "game/services/Service.h"

// The cloud copies of the save slots: one record "slot_" + n per slot in the
// player's private cloud database, and a cache of the latest copy seen of
// each. Reached as getService(kType).
class ServiceCloudSave : public Service {
public:
    static constexpr int kType = 3;
    using Callback = std::function<void(ServiceRequest*)>;
    using SlotReader = std::function<engine::ValueMap(int slot)>;

    // Where pushes read the slot files from; the save game installs its own
    // reader (it sits above the services and cannot be called from here).
    static void setSlotReader(SlotReader reader);
    static engine::ValueMap readSlot(int slot);

    // The latest cloud copy seen of the slot; empty when none, or when its
    // text holds no dictionary.
    virtual engine::ValueMap getCachedSlot(int slot) = 0;
    // The same copy's text as the record holds it, readable or not (the
    // stored bytes themselves when the record is damaged); empty when none.
    virtual std::string getCachedSlotText(int slot) = 0;
    virtual std::string getCachedSlotETag(int slot) = 0;
    // Seconds since 1970 of the cached copy's modification; 0 when none.
    virtual double getCachedSlotDate(int slot) = 0;
    // When the cache last changed (0 before any change); callers compare it
    // with the value they saw last.
    virtual double getLastChangeEpoch() = 0;
    virtual std::string getContainerName() = 0;
    // Pulls the records of slots 1 to 3 into the cache.
    virtual ServiceRequest* cacheSlots(Callback callback) = 0;
    // Uncaches the slot, then writes a deletion marker over its record
    // (logical) or removes the record.
    virtual ServiceRequest* deleteSlot(int slot, Callback callback, bool logical) = 0;
    // Pushes the slot's file as JSON; null when the slot is empty. Without
    // `force` a cloud record changed since it was last seen is not
    // overwritten: the request ends with 9399 and the cloud copy is cached.
    virtual ServiceRequest* pushSlot(int slot, bool force, Callback callback) = 0;
    virtual ServiceRequest* pushFile(const std::string& name, const std::string& data, const std::string& etag,
                                     Callback callback) = 0;
    // Drops the cached copy of the slot, so that its next push without force
    // creates the record or is refused with the cloud copy, never replacing it.
    virtual void forgetCachedSlot(int slot) = 0;

    // Told of a request abandoned at the time limit (its callback never
    // runs), with its id.
    void setAbandonListener(std::function<void(int id)> listener) { abandonListener_ = std::move(listener); }

protected:
    void onRequestAbandoned(ServiceRequest& request) override;

private:
    std::function<void(int id)> abandonListener_;
};
