#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "game/services/Service.h"

namespace ck {
class Database;
}
class ServiceRequest;

// Keeps each save slot as a record ("slot_" + n) of the player's private
// cloud database. Pushes are compared with the change tag this device last
// saw, so a copy changed by another device is never overwritten unasked.
// Completions are called on the main thread.
class ServiceCloudSave : public Service {
public:
    static constexpr int kType = 3;
    using Completion = std::function<void(ServiceRequest*)>;
    using SlotReader = std::function<engine::ValueMap(int slot)>;

    explicit ServiceCloudSave(std::unique_ptr<ck::Database> database);
    ~ServiceCloudSave() override;

    // Where pushes read the slot files from; the save game installs its own
    // reader (the service sits above it and cannot call it directly).
    static void setSlotReader(SlotReader reader);

    bool isAvailable() const override;

    // Reads the slot and pushes it. Without `overwrite` the push is refused
    // (result 9399, the cloud copy cached) when the cloud record is not the
    // one this device last saw, or exists while this device saw none.
    void pushSlot(int slot, bool overwrite, Completion completion);
    // Removes the cloud copy; with `tombstone` a record {"deleted": true,
    // "last_save_epoch": now} takes its place so other devices learn of it.
    void deleteSlot(int slot, Completion completion, bool tombstone);
    // The last cloud copy this device saw of the slot, empty when none.
    engine::ValueMap getCachedSlot(int slot) const;
    // Forgets what this device saw of the slot, so that the next push only
    // creates the record or is refused with the cloud copy.
    void forgetCachedSlot(int slot);

    ck::Database& getDatabase() { return *database_; }

    // The record field that holds the slot dictionary (an XML property list).
    static const char* const kDataField;

private:
    struct Cache;
    void send(int slot, engine::ValueMap slotData, bool overwrite, Completion completion);

    std::unique_ptr<ck::Database> database_;
    std::shared_ptr<Cache> cache_;
};
