/*
 * Tracks platform requests from creation to result, so that the main thread can poll one by id
 * while background work reports on it. A record starts with one operation pending and code 0.
 * Completions lower the count or end the request at once with an error, and the manager folds
 * count and code into a single status number. Records are filed under the decimal text of their
 * id.
 */
#include "game/services/platform/KRequest.h"

namespace {
int idCounter = 0;
}  // namespace

int KRequest::nextId() {
    return ++idCounter;
}

std::string KRequest::keyForId(int id) {
    return std::to_string(id);
}

void KRequest::resetIdsForTesting() {
    idCounter = 0;
}

KRequest::KRequest(int type) : mId(nextId()), mType(type) {}

std::string KRequest::getErrorMsg() const {
    std::lock_guard<std::mutex> lock(messageMutex_);
    return mErrorMsg;
}

void KRequest::setErrorCode(int code, const std::string& msg) {
    {
        std::lock_guard<std::mutex> lock(messageMutex_);
        mErrorMsg = msg;
    }
    // Text and code are both in place before the count drops, so whoever sees 0 pending can read
    // either.
    mErrorCode.store(code);
    mPending.store(0);
}

void KRequest::decPending() {
    int count = mPending.load();
    // A failed exchange reloads count, so each retry works from the latest value: two completions
    // racing at 2 leave 0, and one arriving at 0 leaves 0.
    while (!mPending.compare_exchange_weak(count, count > 0 ? count - 1 : 0)) {
    }
}

KRequestManager* KRequestManager::shared() {
    static KRequestManager* manager = new KRequestManager();
    return manager;
}

std::shared_ptr<KRequest> KRequestManager::createRequestWithType(int type) {
    auto request = std::make_shared<KRequest>(type);
    requests[request->getKey()] = request;
    return request;
}

std::shared_ptr<KRequest> KRequestManager::getRequest(int id) const {
    auto it = requests.find(KRequest::keyForId(id));
    return it == requests.end() ? nullptr : it->second;
}

int KRequestManager::getRequestStatus(int id) const {
    const std::shared_ptr<KRequest> request = getRequest(id);
    if (!request) return -1;
    // Read before the code, mirroring the store order in setErrorCode. The other way round, a poll
    // could take the old 0, then see nothing pending and report a failure as success.
    const int pending = request->getPending();
    if (pending > 0) return 1;
    if (pending < 0) return -1;
    return request->getErrorCode();
}

void KRequestManager::deleteRequest(int id) {
    requests.erase(KRequest::keyForId(id));
}

void KRequestManager::markRequestsDoneByType(int type) {
    for (auto& [key, request] : requests) {
        if (request->getType() == type) request->setDone();
    }
}

void KRequestManager::markRequestsErrorByType(int type, int code, const std::string& msg) {
    for (auto& [key, request] : requests) {
        if (request->getType() == type) request->setErrorCode(code, msg);
    }
}

void KRequestManager::markPendingRequestsErrorByType(int type, int code, const std::string& msg) {
    for (auto& [key, request] : requests) {
        // Finished requests keep their result here, whereas markRequestsErrorByType overwrites it.
        if (request->getType() == type && request->getPending() > 0) request->setErrorCode(code, msg);
    }
}
