/*
 * Maps save slots to named cloud records and turns slot operations into calls on the CloudKit
 * wrapper. Reads are answered at once from the wrapper's cache. Pulls, pushes and deletions return
 * a ServiceRequest that the poll later completes, by which time the wrapper has updated the cache.
 * An etag travels with each push: the cached one guards against replacing an unseen cloud copy,
 * while the word "overwrite" skips that comparison.
 */
#include "game/services/ServiceCloudSaveApple.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/services/CloudSaveJson.h"
#include "game/services/ServiceRequest.h"
#include "game/services/platform/CloudKitWrapper.h"

namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 3;

// Copies written before slots were JSON hold a property list.
bool isPropertyList(const std::string& text) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // for XML and binary lists.
    return text.rfind("<?xml", 0) == 0 || text.rfind("<plist", 0) == 0 || text.rfind("bplist", 0) == 0;
}

}  // namespace

ServiceCloudSaveApple::ServiceCloudSaveApple() {
    type_ = kType;
}

std::string ServiceCloudSaveApple::recordName(int slot) {
    return "slot_" + std::to_string(slot);
}

bool ServiceCloudSaveApple::init(engine::ValueMap& params) {
    auto it = params.find("container_name");
    // Fails before touching the platform, so the caller can simply drop the service.
    if (it == params.end()) return false;
    containerName_ = it->second.asString();
    ckw_initialize(containerName_.c_str());
    return true;
}

void ServiceCloudSaveApple::shutdown() {
    // The requests go first; the wrapper then finishes work already asked for, with no request
    // here waiting for it.
    destroyAllRequests();
    ckw_shutdown();
}

bool ServiceCloudSaveApple::isAvailable() {
    return ckw_is_available() == 1;
}

void ServiceCloudSaveApple::getRequestStatus(int id) {
    for (ServiceRequest* request : requests_) {
        if (request->getId() == id) request->setState(ckw_get_request_status(id));
    }
}

void ServiceCloudSaveApple::deleteRequest(int id) {
    if (!hasRequest(id)) return;
    // Also while unavailable: skipping it would leak the platform record for the run.
    ckw_delete_request(id);
    destroyRequests(id);
}

engine::ValueMap ServiceCloudSaveApple::getCachedSlot(int slot) {
    const std::string text = getCachedSlotText(slot);
    if (text.empty()) return {};
    if (isPropertyList(text)) {
        // Passed with its length because a binary property list may contain zero bytes.
        return engine::FileUtils::getInstance()->getValueMapFromData(text.data(), static_cast<int>(text.size()));
    }
    return jsonToValueMap(text);
}

std::string ServiceCloudSaveApple::getCachedSlotText(int slot) {
    return ckw_get_cached_file(recordName(slot).c_str());
}

std::string ServiceCloudSaveApple::getCachedSlotETag(int slot) {
    return ckw_get_cached_file_etag(recordName(slot).c_str());
}

double ServiceCloudSaveApple::getCachedSlotDate(int slot) {
    return ckw_get_cached_file_date(recordName(slot).c_str());
}

double ServiceCloudSaveApple::getLastChangeEpoch() {
    return ckw_get_last_change_epoch();
}

std::string ServiceCloudSaveApple::getContainerName() {
    return containerName_;
}

ServiceRequest* ServiceCloudSaveApple::cacheSlots(Callback callback) {
    std::string names;
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        // Gives "slot_1,slot_2,slot_3": one request covers all the slots, and record names must
        // therefore hold no comma.
        if (!names.empty()) names += ",";
        names += recordName(slot);
    }
    const int id = ckw_create_request_pull_files(names.c_str());
    return addRequest(new ServiceRequest(id, "cacheSlots", std::move(callback)));
}

ServiceRequest* ServiceCloudSaveApple::deleteSlot(int slot, Callback callback, bool logical) {
    const std::string name = recordName(slot);
    // Uncached before the request is made, so readers stop seeing the slot at once, even if the
    // deletion later fails.
    ckw_uncache_file(name.c_str());
    if (!logical) {
        const int id = ckw_create_request_delete_file(name.c_str());
        return addRequest(new ServiceRequest(id, "deleteSlot-physical", std::move(callback)));
    }
    // The marker keeps the time of the deletion, so another device that
    // still holds the slot learns it was deleted after its own save.
    char epoch[64];
    // A time of 1700000000.123 is written as 1700000000.123000, keeping the milliseconds and
    // avoiding an exponent.
    std::snprintf(epoch, sizeof epoch, "%.6f", ServiceRequest::currentTime());
    const std::string tombstone = std::string("{\"deleted\":true, \"last_save_epoch\":") + epoch + "}";
    // The marker must replace whatever copy the cloud holds, so no cached etag is compared.
    const int id = ckw_create_request_push_file(name.c_str(), tombstone.c_str(), "overwrite");
    return addRequest(new ServiceRequest(id, "deleteSlot-Logical", std::move(callback)));
}

ServiceRequest* ServiceCloudSaveApple::pushSlot(int slot, bool force, Callback callback) {
    const engine::ValueMap map = readSlot(slot);
    if (map.empty()) return nullptr;
    // With nothing cached the etag is empty: the push creates a missing record, but is refused if
    // one exists.
    const std::string etag = force ? std::string("overwrite") : getCachedSlotETag(slot);
    return pushFile(recordName(slot), valueMapToJson(map), etag, std::move(callback));
}

ServiceRequest* ServiceCloudSaveApple::pushFile(const std::string& name, const std::string& data,
                                                const std::string& etag, Callback callback) {
    // The data crosses as a C string, so it must be text without zero bytes.
    const int id = ckw_create_request_push_file(name.c_str(), data.c_str(), etag.c_str());
    return addRequest(new ServiceRequest(id, "push", std::move(callback)));
}

void ServiceCloudSaveApple::forgetCachedSlot(int slot) {
    ckw_uncache_file(recordName(slot).c_str());
}
