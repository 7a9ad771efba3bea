/*
 * Provides a cloud-save service that contacts no cloud, so that a test decides what the cache
 * holds and when a request ends. Starting a request creates a record in the shared KRequestManager
 * and a ServiceRequest under the same id. finish() marks the record as done, and the controller's
 * next poll passes that state to the request, whose callback then runs.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/services/CloudSaveJson.h"
#include "game/services/ServiceCloudSave.h"
#include "game/services/ServiceRequest.h"
#include "game/services/platform/KRequest.h"

namespace test {

// A service whose requests are registry records the test ends by hand.
template <typename Base>
class RegistryService : public Base {
public:
    // Copies the registry's state into the request with this id; an id that no request has changes
    // nothing.
    void getRequestStatus(int id) override {
        // Base is a template parameter, so its members are found only through `this->`.
        for (ServiceRequest* request : this->requests_) {
            if (request->getId() == id)
                request->setState(KRequestManager::shared()->getRequestStatus(id));
        }
    }
    void deleteRequest(int id) override {
        // Both halves go under the one id; removing just the request would leave its record in the
        // registry.
        KRequestManager::shared()->deleteRequest(id);
        this->destroyRequests(id);
    }

protected:
    ServiceRequest* startRequest(const std::string& name,
                                 std::function<void(ServiceRequest*)> callback) {
        // The id comes from the registry, so that getRequestStatus() and deleteRequest() can find
        // the record from the request.
        const int id = KRequestManager::shared()->createRequestWithType(1)->getId();
        return this->addRequest(new ServiceRequest(id, name, std::move(callback)));
    }
};

// A cloud-save service whose cache the test fills. Pushes and deletions are
// recorded.
class FakeCloudSave : public RegistryService<ServiceCloudSave> {
public:
    // One call of pushSlot(); pushFile() starts a request but leaves no entry here.
    struct Push {
        int slot;
        bool force;
    };

    // The controller looks services up by type, so this lets the fake answer for the real one.
    FakeCloudSave() { type_ = kType; }
    bool init(engine::ValueMap&) override { return true; }
    void shutdown() override { destroyAllRequests(); }
    bool isAvailable() override { return available; }

    // A slot given a text reads as the real service reads it.
    engine::ValueMap getCachedSlot(int slot) override {
        // A text takes precedence over a map for the same slot. Damaged text gives an empty map
        // here while getCachedSlotText() still returns it, which tells a damaged copy from a
        // missing one.
        return texts.count(slot) ? jsonToValueMap(texts[slot]) : cached[slot];
    }
    std::string getCachedSlotText(int slot) override {
        if (texts.count(slot)) return texts[slot];
        return cached[slot].empty() ? std::string() : valueMapToJson(cached[slot]);
    }
    std::string getCachedSlotETag(int) override { return ""; }
    double getCachedSlotDate(int) override { return 0; }
    double getLastChangeEpoch() override { return lastChange; }
    std::string getContainerName() override { return "test"; }
    ServiceRequest* cacheSlots(Callback callback) override {
        // Counted when the pull starts, so pulls that fail or never end are included.
        ++pulls;
        return start("cacheSlots", std::move(callback));
    }
    // The last argument is ignored, so logical and real deletions look alike here. The cached copy
    // stays as it is.
    ServiceRequest* deleteSlot(int slot, Callback callback, bool) override {
        deleted.push_back(slot);
        return start("deleteSlot", std::move(callback));
    }
    ServiceRequest* pushSlot(int slot, bool force, Callback callback) override {
        pushes.push_back({slot, force});
        // This name, not "pushSlot", is the one to give finish().
        return start("push", std::move(callback));
    }
    ServiceRequest* pushFile(const std::string&, const std::string&, const std::string&,
                             Callback callback) override {
        return start("pushFile", std::move(callback));
    }
    void forgetCachedSlot(int slot) override {
        // Erased from both maps, or a copy left in one would show through.
        cached.erase(slot);
        texts.erase(slot);
    }

    // Ends the newest request of that name with `code` (0: success); the
    // next poll runs its callback.
    void finish(const std::string& name, int code = 0) {
        // Searched from the back, because several requests may share a name and the newest was
        // added last.
        for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
            if ((*it)->getName() != name) continue;
            std::shared_ptr<KRequest> record =
                KRequestManager::shared()->getRequest((*it)->getId());
            // Without a registry record, as after a deletion, there is nothing to end.
            if (record == nullptr) return;
            // The code is set before the record is done, so a poll that finds it done also finds
            // the error.
            if (code != 0) record->setErrorCode(code, "test");
            record->setDone();
            return;
        }
    }
    size_t requestCount() const { return requests_.size(); }

    bool available = true;
    std::map<int, engine::ValueMap> cached;
    // Cached copies given as their record's text, damaged ones included.
    std::map<int, std::string> texts;
    // Tests change this to imitate a notice that another device wrote a record.
    double lastChange = 0;
    int pulls = 0;
    std::vector<Push> pushes;
    std::vector<int> deleted;

private:
    ServiceRequest* start(const char* name, Callback callback) {
        return startRequest(name, std::move(callback));
    }
};

}  // namespace test
