#include "game/services/ServiceCloudSave.h"

#include <chrono>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FileUtilsApple.h"
#include "game/services/ServiceRequest.h"
#include "system/cloudkit/Database.h"
#include "system/foundation/PropertyList.h"

const char* const ServiceCloudSave::kDataField = "data";

// What this device last saw of each cloud record. Shared with the
// completions in flight, which may outlive the service.
struct ServiceCloudSave::Cache {
    struct Entry {
        std::string changeTag;
        engine::ValueMap data;
    };
    std::map<int, Entry> slots;
};

namespace {

ServiceCloudSave::SlotReader& slotReader() {
    static ServiceCloudSave::SlotReader reader;
    return reader;
}

std::string recordName(int slot) {
    return "slot_" + std::to_string(slot);
}

double nowSeconds() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()) /
           1000.0;
}

std::optional<std::string> encodeSlot(const engine::ValueMap& slot) {
    return fnd::xmlPropertyListData(engine::FileUtilsApple::nsObjectFromValue(engine::Value(slot)));
}

engine::ValueMap decodeSlot(const ck::Record& record) {
    const std::string* text = record.stringField(ServiceCloudSave::kDataField);
    if (text == nullptr || text->empty()) return {};
    return engine::FileUtils::getInstance()->getValueMapFromData(text->data(),
                                                                 static_cast<int>(text->size()));
}

// Completions come from the database's worker; the game runs them in its
// frame on the main thread.
void toMainThread(std::function<void()> function) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}

int resultOf(const ck::Error& error) {
    switch (error.code) {
        case ck::ErrorCode::None:
            return ServiceRequest::kResultOk;
        case ck::ErrorCode::ServerRecordChanged:
            return ServiceRequest::kResultRecordChanged;
        case ck::ErrorCode::NotAuthenticated:
            return ServiceRequest::kResultUnavailable;
        default:
            return ServiceRequest::kResultFailed;
    }
}

}  // namespace

ServiceCloudSave::ServiceCloudSave(std::unique_ptr<ck::Database> database)
    : Service(kType), database_(std::move(database)), cache_(std::make_shared<Cache>()) {}

ServiceCloudSave::~ServiceCloudSave() = default;

void ServiceCloudSave::setSlotReader(SlotReader reader) {
    slotReader() = std::move(reader);
}

bool ServiceCloudSave::isAvailable() const {
    return database_ && database_->isAccountAvailable();
}

void ServiceCloudSave::pushSlot(int slot, bool overwrite, Completion completion) {
    engine::ValueMap data = slotReader() ? slotReader()(slot) : engine::ValueMap();
    if (data.empty()) {
        // An unreadable or missing slot is never sent: it would replace the
        // cloud copy with nothing.
        engine::log("ServiceCloudSave: slot %d has nothing to push", slot);
        auto request = std::make_shared<ServiceRequest>(slot);
        request->setResultCode(ServiceRequest::kResultNoData);
        toMainThread([request, completion] {
            if (completion) completion(request.get());
        });
        return;
    }
    send(slot, std::move(data), overwrite, std::move(completion));
}

void ServiceCloudSave::deleteSlot(int slot, Completion completion, bool tombstone) {
    auto request = std::make_shared<ServiceRequest>(slot);
    std::weak_ptr<Cache> weakCache = cache_;
    if (!tombstone) {
        database_->deleteRecord(recordName(slot), [request, completion, weakCache, slot](ck::Error error) {
            toMainThread([request, completion, weakCache, slot, error] {
                const bool gone = !error || error.code == ck::ErrorCode::UnknownItem;
                request->setResultCode(gone ? ServiceRequest::kResultOk : resultOf(error));
                if (auto cache = weakCache.lock(); cache && gone) cache->slots.erase(slot);
                if (completion) completion(request.get());
            });
        });
        return;
    }
    engine::ValueMap marker{{"deleted", engine::Value(true)}, {"last_save_epoch", engine::Value(nowSeconds())}};
    send(slot, std::move(marker), true, std::move(completion));
}

void ServiceCloudSave::send(int slot, engine::ValueMap slotData, bool overwrite, Completion completion) {
    auto request = std::make_shared<ServiceRequest>(slot);
    auto encoded = encodeSlot(slotData);
    if (!encoded) {
        engine::log("ServiceCloudSave: slot %d cannot be stored as a property list", slot);
        request->setResultCode(ServiceRequest::kResultNoData);
        toMainThread([request, completion] {
            if (completion) completion(request.get());
        });
        return;
    }
    ck::Record record;
    record.recordName = recordName(slot);
    record.recordType = "Slot";
    auto cached = cache_->slots.find(slot);
    record.changeTag = cached == cache_->slots.end() ? std::string() : cached->second.changeTag;
    record.fields[kDataField] = std::move(*encoded);
    if (auto it = slotData.find("last_save_epoch"); it != slotData.end()) {
        record.fields["last_save_epoch"] = it->second.asDouble();
    }
    const auto policy =
        overwrite ? ck::Database::SavePolicy::AllKeys : ck::Database::SavePolicy::IfServerRecordUnchanged;
    std::weak_ptr<Cache> weakCache = cache_;
    database_->saveRecord(
        std::move(record), policy,
        [request, completion, weakCache, slot, slotData = std::move(slotData)](std::optional<ck::Record> stored,
                                                                               ck::Error error) mutable {
            toMainThread([request, completion, weakCache, slot, error, stored = std::move(stored),
                          slotData = std::move(slotData)]() mutable {
                const int result = resultOf(error);
                if (error) engine::log("ServiceCloudSave: push of slot %d: %s", slot, error.message.c_str());
                // A stored record (ours after a success, the cloud's after a
                // refusal) becomes what this device last saw.
                if (auto cache = weakCache.lock(); cache && stored) {
                    cache->slots[slot] = {stored->changeTag, error ? decodeSlot(*stored) : std::move(slotData)};
                }
                request->setResultCode(result);
                if (completion) completion(request.get());
            });
        });
}

engine::ValueMap ServiceCloudSave::getCachedSlot(int slot) const {
    auto it = cache_->slots.find(slot);
    return it == cache_->slots.end() ? engine::ValueMap() : it->second.data;
}

void ServiceCloudSave::forgetCachedSlot(int slot) {
    cache_->slots.erase(slot);
}
