// The cloud side of the save game: pushes, conflicts, deletions.
#include "game/save/GameSave.h"

#include "engine/base/Log.h"
#include "game/save/GVSaveFiles.h"
#include "game/save/SaveClock.h"
#include "game/services/AlertController.h"
#include "game/services/ServiceCloudSave.h"
#include "game/services/ServiceRequest.h"
#include "game/services/ServicesController.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr double kPushInterval = 30.0;
const char* const kPendingCloudDeletesKey = "pending_cloud_deletes";

ServiceCloudSave* cloudService() {
    return dynamic_cast<ServiceCloudSave*>(ServicesController::getInstance()->getService(ServiceCloudSave::kType));
}

}  // namespace

void GameSave::saveSlotToCloud(int32_t slot, bool overwrite) {
    if (!cloudSaveEnabled_) return;
    ServiceCloudSave* cloud = cloudService();
    if (cloud == nullptr) return;
    if (!cloud->isAvailable()) {
        // No push starts without an account: the slot waits for it.
        cloudDirty_.insert(slot);
        return;
    }
    const double now = SaveClock::nowSeconds();
    if (lastCloudPushTime_ > 0 && now < lastCloudPushTime_ + kPushInterval) {
        // A push is out: this save goes when it comes back.
        cloudDirty_.insert(slot);
        return;
    }
    // A slot the player deleted and then played again: its new game is meant
    // to replace whatever the cloud still holds.
    const bool replacesDeleted = getPendingCloudDeletes().count(slot) > 0;
    if (replacesDeleted) overwrite = true;
    pushPendingCloudDeletes();
    ServiceRequest* request = cloud->pushSlot(slot, overwrite, [this, slot, replacesDeleted](ServiceRequest* done) {
        if (replacesDeleted && done->getState() == ServiceRequest::kStateDone) setPendingCloudDelete(slot, false);
        onCloudPushFinished(slot, done->getState());
    });
    if (request == nullptr) return;  // an empty slot: nothing to send
    lastCloudPushTime_ = now;
    cloudDirty_.erase(slot);
    // A push abandoned unanswered ends without its callback: the slot is
    // pushed again by the next save instead of waiting out the interval.
    cloud->setAbandonListener([this, slot, id = request->getId()](int abandoned) {
        if (abandoned != id) return;
        lastCloudPushTime_ = 0;
        cloudDirty_.insert(slot);
    });
}

void GameSave::onCloudPushFinished(int32_t slot, int resultCode) {
    lastCloudPushTime_ = 0;
    if (resultCode == kCloudRecordChanged) {
        cloudDirty_.erase(slot);
        onCloudPushConflict(slot);
        return;
    }
    if (resultCode != ServiceRequest::kStateDone) {
        engine::log("GameSave: cloud push of slot %d failed (%d); the next save pushes again", slot, resultCode);
    }
    if (cloudDirty_.count(slot) > 0) saveSlotToCloud(slot, false);
}

void GameSave::onCloudPushConflict(int32_t slot) {
    const ValueMap local = readSlot(slot);
    ServiceCloudSave* cloud = cloudService();
    const ValueMap remote = cloud ? cloud->getCachedSlot(slot) : ValueMap();
    switch (compareSlots(local, remote)) {
        case CompareTakeCloud:
            if (adoptCloudCopy(slot, remote)) {
                AlertController::getInstance()->setRestartAlert("RESTART_DIALOG_REMOTE_NEWER");
            }
            break;
        case CompareAskPlayer:
            AlertController::getInstance()->setReconciliationAlert(slot, local, remote);
            break;
        default:
            break;
    }
}

bool GameSave::adoptCloudCopy(int32_t slot, const ValueMap& remote) {
    ValueMap local;
    if (GVSaveFiles::readSlotFileChecked(slot, local) == GVSaveFiles::ReadResult::Read &&
        readSlotMeta(local) == NewerVersion) {
        engine::log("GameSave: slot %d is of a newer game version; its cloud copy is not taken", slot);
        return false;
    }
    // The local file is kept aside first, so taking the cloud copy can
    // always be undone.
    if (GVSaveFiles::slotFileExists(slot) && GVSaveFiles::copySlotFileAside(slot, ".bak").empty()) {
        engine::log("GameSave: slot %d could not be backed up; the cloud copy is not taken", slot);
        return false;
    }
    if (!writeSlot(slot, remote)) {
        engine::log("GameSave: the cloud copy of slot %d could not be written", slot);
        return false;
    }
    // The systems in memory take it at once, or the next save would write
    // the old progress back over it.
    if (slot == currentSlot_) {
        resetSystemsInMemory(true);
        restoreSystems(remote);
        savePending_ = false;
        slotReadOnly_ = false;
    }
    return true;
}

void GameSave::deleteSlot(int32_t slot) {
    GVSaveFiles::deleteSlotFile(slot);
    cloudDirty_.erase(slot);
    // Marked first and cleared only once the cloud has the tombstone: a
    // deletion the cloud never heard of would come back from it.
    setPendingCloudDelete(slot, true);
    pushPendingCloudDeletes();
}

std::set<int32_t> GameSave::getPendingCloudDeletes() const {
    std::set<int32_t> slots;
    auto it = options_.find(kPendingCloudDeletesKey);
    if (it == options_.end() || it->second.getType() != Value::Type::VECTOR) return slots;
    for (const auto& slot : it->second.asValueVector()) slots.insert(slot.asInt());
    return slots;
}

void GameSave::setPendingCloudDelete(int32_t slot, bool pending) {
    std::set<int32_t> slots = getPendingCloudDeletes();
    const bool changed = pending ? slots.insert(slot).second : slots.erase(slot) > 0;
    if (!changed) return;
    if (slots.empty()) {
        options_.erase(kPendingCloudDeletesKey);
    } else {
        engine::ValueVector list;
        for (int32_t s : slots) list.emplace_back(s);
        options_[kPendingCloudDeletesKey] = Value(list);
    }
    saveConfig();
}

void GameSave::pushPendingCloudDeletes() {
    if (!cloudSaveEnabled_) return;
    ServiceCloudSave* cloud = cloudService();
    if (cloud == nullptr || !cloud->isAvailable()) return;
    for (int32_t slot : getPendingCloudDeletes()) {
        // A slot played again since its deletion is replaced by its push.
        if (GVSaveFiles::slotFileExists(slot)) continue;
        cloud->deleteSlot(
            slot,
            [this, slot](ServiceRequest* request) {
                if (request->getState() == ServiceRequest::kStateDone && !GVSaveFiles::slotFileExists(slot)) {
                    setPendingCloudDelete(slot, false);
                }
            },
            true);
    }
}
