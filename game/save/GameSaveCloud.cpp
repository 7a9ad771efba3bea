// The cloud side of the save game: pushes, conflicts, deletions.
#include "game/save/GameSave.h"

#include <algorithm>
#include <map>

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
// Slots whose new game replaced a damaged save while the cloud copy may
// still hold that save's progress.
const char* const kNewGameOverDamageKey = "new_game_over_damaged_slots";
const char* const kCloudBackupSuffix = ".cloud.bak";

ServiceCloudSave* cloudService() {
    return dynamic_cast<ServiceCloudSave*>(ServicesController::getInstance()->getService(ServiceCloudSave::kType));
}

// The cached cloud copy's text when it holds no usable save (no dictionary,
// or one that lacks a slot's keys); empty otherwise.
std::string damagedCloudText(ServiceCloudSave& cloud, int32_t slot) {
    std::string text = cloud.getCachedSlotText(slot);
    if (text.empty()) return text;
    const GameSave::SlotStatus status = GameSave::readSlotMeta(cloud.getCachedSlot(slot));
    return status == GameSave::Invalid || status == GameSave::Empty ? text : std::string();
}

// The pushes of a good save tried again after a refusal, by slot: a damaged
// cloud copy this device had not seen is refused once and shown here, and a
// notice of the cloud's may drop that copy again before it is judged. A
// few tries, then the next save tries again.
constexpr int kMendingTries = 3;
std::map<int32_t, int>& cloudMendingTries() {
    static std::map<int32_t, int> tries;
    return tries;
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
    if (!mayPushOverCloudCopy(slot)) return;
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
    } else {
        cloudMendingTries().erase(slot);
    }
    if (cloudDirty_.count(slot) > 0) saveSlotToCloud(slot, false);
}

void GameSave::onCloudPushConflict(int32_t slot) {
    const ValueMap local = readSlot(slot);
    ServiceCloudSave* cloud = cloudService();
    const ValueMap remote = cloud ? cloud->getCachedSlot(slot) : ValueMap();
    // The refusal brought a damaged cloud copy here, one this device had not
    // seen (or its bytes are not cached yet): a good save replaces it, its
    // bytes kept aside first.
    const bool unusable = cloud != nullptr && (cloud->getCachedSlotText(slot).empty() ||
                                               !damagedCloudText(*cloud, slot).empty());
    if (unusable && readSlotMeta(local) == Valid && ++cloudMendingTries()[slot] <= kMendingTries) {
        saveSlotToCloud(slot, false);
        return;
    }
    cloudMendingTries().erase(slot);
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
    if (GVSaveFiles::slotPathTaken(slot) && GVSaveFiles::copySlotFileAside(slot, ".bak").empty()) {
        engine::log("GameSave: slot %d could not be backed up; the cloud copy is not taken", slot);
        return false;
    }
    if (!writeSlot(slot, remote)) {
        engine::log("GameSave: the cloud copy of slot %d could not be written", slot);
        return false;
    }
    tookSlotFile(slot, remote);
    return true;
}

void GameSave::tookSlotFile(int32_t slot, const ValueMap& dict) {
    // The systems in memory take it at once, or the next save would write
    // the old progress back over it.
    setSlotInOption(kNewGameOverDamageKey, slot, false);
    if (slot != currentSlot_) return;
    resetSystemsInMemory(true);
    restoreSystems(dict);
    savePending_ = false;
    slotReadOnly_ = false;
}

bool GameSave::restorePreviousCopy(int32_t slot) {
    ValueMap previous;
    if (GVSaveFiles::readPlistChecked(GVSaveFiles::previousSlotName(slot), previous) != GVSaveFiles::ReadResult::Read ||
        readSlotMeta(previous) != Valid) {
        return false;
    }
    ValueMap current;
    const SlotStatus status = readSlotChecked(slot, current);
    if (status != Invalid && status != Empty) return false;
    // The damaged file is kept aside first: the good copy never takes its
    // place unkept.
    if (GVSaveFiles::slotPathTaken(slot) && GVSaveFiles::backupSlotFile(slot, ".bak").empty()) {
        engine::log("GameSave: slot %d is damaged and could not be kept aside; its previous save is not restored",
                    slot);
        return false;
    }
    if (!GVSaveFiles::restorePreviousSlotCopy(slot)) return false;
    engine::log("GameSave: slot %d held no usable save; its previous save came back", slot);
    unkeptDamage_.erase(slot);
    tookSlotFile(slot, previous);
    if (slot == currentSlot_) newGameFlag_ = 0;
    std::string when = formatSaveTime(previous);
    std::replace(when.begin(), when.end(), '_', ' ');
    AlertController::getInstance()->setNoticeAlert("SAVE_SLOT_RESTORED_MESSAGE", when);
    // The cloud's copy may be as damaged as the slot was: the good save
    // mends it now, not at the player's next save (a damaged copy is kept
    // aside on the device before it is replaced).
    cloudMendingTries().erase(slot);
    saveSlotToCloud(slot, false);
    return true;
}

void GameSave::deleteSlot(int32_t slot) {
    GVSaveFiles::deleteSlotFile(slot);
    // A deletion cannot be undone: its last good copy goes too.
    GVSaveFiles::deleteFile(GVSaveFiles::previousSlotName(slot));
    // The player asked for the tombstone: a damaged cloud copy it replaces is
    // kept on the device all the same.
    keepDamagedCloudCopy(slot);
    setSlotInOption(kNewGameOverDamageKey, slot, false);
    cloudDirty_.erase(slot);
    // Marked first and cleared only once the cloud has the tombstone: a
    // deletion the cloud never heard of would come back from it.
    setPendingCloudDelete(slot, true);
    pushPendingCloudDeletes();
}

std::set<int32_t> GameSave::getPendingCloudDeletes() const {
    return slotsInOption(kPendingCloudDeletesKey);
}

void GameSave::setPendingCloudDelete(int32_t slot, bool pending) {
    setSlotInOption(kPendingCloudDeletesKey, slot, pending);
}

std::set<int32_t> GameSave::slotsInOption(const char* key) const {
    std::set<int32_t> slots;
    auto it = options_.find(key);
    if (it == options_.end() || it->second.getType() != Value::Type::VECTOR) return slots;
    for (const auto& slot : it->second.asValueVector()) slots.insert(slot.asInt());
    return slots;
}

void GameSave::setSlotInOption(const char* key, int32_t slot, bool in) {
    std::set<int32_t> slots = slotsInOption(key);
    const bool changed = in ? slots.insert(slot).second : slots.erase(slot) > 0;
    if (!changed) return;
    if (slots.empty()) {
        options_.erase(key);
    } else {
        engine::ValueVector list;
        for (int32_t s : slots) list.emplace_back(s);
        options_[key] = Value(list);
    }
    writeConfig();
}

bool GameSave::keepDamagedCloudCopy(int32_t slot) {
    ServiceCloudSave* cloud = cloudService();
    const std::string text = cloud ? damagedCloudText(*cloud, slot) : std::string();
    if (text.empty()) return true;
    const std::string kept = GVSaveFiles::keepBytesAside(slot, kCloudBackupSuffix, text);
    if (kept.empty()) {
        engine::log("GameSave: the damaged cloud copy of slot %d could not be kept on the device", slot);
        return false;
    }
    return true;
}

void GameSave::protectCloudCopyOfDamagedSlot(int32_t slot) {
    keepDamagedCloudCopy(slot);
    // A copy this device saw earlier, readable or not, is no licence to
    // replace what the cloud holds now: the first push only creates the
    // record, and a refusal brings the copy back to be judged.
    if (ServiceCloudSave* cloud = cloudService()) cloud->forgetCachedSlot(slot);
    setSlotInOption(kNewGameOverDamageKey, slot, true);
}

bool GameSave::mayPushOverCloudCopy(int32_t slot) {
    if (!keepDamagedCloudCopy(slot)) {
        engine::log("GameSave: slot %d is not pushed over a cloud copy whose bytes are not kept", slot);
        return false;
    }
    if (slotsInOption(kNewGameOverDamageKey).count(slot) == 0) return true;
    ServiceCloudSave* cloud = cloudService();
    if (cloud == nullptr || cloud->getCachedSlotText(slot).empty()) return true;
    if (!damagedCloudText(*cloud, slot).empty()) {
        engine::log("GameSave: slot %d holds a new game and its cloud copy is damaged; the new game is "
                    "not pushed over it",
                    slot);
        return false;
    }
    // A readable copy came since: it is judged as any other.
    setSlotInOption(kNewGameOverDamageKey, slot, false);
    return true;
}

bool GameSave::startOverDamagedSlot(int32_t slot) {
    ValueMap dict;
    if (readSlotChecked(slot, dict) != Invalid) {
        engine::log("GameSave: slot %d is not damaged; it is not started over", slot);
        return false;
    }
    protectCloudCopyOfDamagedSlot(slot);
    if (!resetSlot(slot)) {
        setSlotInOption(kNewGameOverDamageKey, slot, false);
        return false;
    }
    return true;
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
