#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The platform side's record of one request: how many platform operations
// are still out and how the request ended. Background completions update
// the counters; the main thread's poll reads them. The error code is stored
// before the pending count is cleared, so a poll that sees no pending work
// also sees the code.
class KRequest {
public:
    // The next id of the run: 1, 2, ...; main thread only.
    static int nextId();
    static std::string keyForId(int id);
    // Test support: the next id is 1 again.
    static void resetIdsForTesting();

    // Takes the next id, stores the type, one operation pending.
    explicit KRequest(int type);

    int getId() const { return mId; }
    int getType() const { return mType; }
    std::string getKey() const { return keyForId(mId); }
    int getPending() const { return mPending.load(); }
    int getErrorCode() const { return mErrorCode.load(); }
    std::string getErrorMsg() const;

    void setErrorCode(int code, const std::string& msg);
    void setDone() { mPending.store(0); }
    void setPending(int count) { mPending.store(count); }
    void incPending() { ++mPending; }
    // Never below 0.
    void decPending();

private:
    const int mId;
    const int mType;
    std::atomic<int> mPending{1};
    std::atomic<int> mErrorCode{0};
    mutable std::mutex messageMutex_;
    std::string mErrorMsg;
};

// The registry of platform requests by id. Records are created and removed
// on the main thread only; a background flow keeps its own reference to the
// record it updates, so removing it never pulls it from under the flow.
class KRequestManager {
public:
    static KRequestManager* shared();

    std::shared_ptr<KRequest> createRequestWithType(int type);
    std::shared_ptr<KRequest> getRequest(int id) const;
    // -1 for an unknown id or a negative count, 1 while pending, else the
    // error code (0 for success).
    int getRequestStatus(int id) const;
    void deleteRequest(int id);

    void markRequestsDoneByType(int type);
    void markRequestsErrorByType(int type, int code, const std::string& msg);
    void markPendingRequestsErrorByType(int type, int code, const std::string& msg);

    // Test support: forgets every record.
    void removeAllRequests() { requests.clear(); }

private:
    KRequestManager() = default;
    std::map<std::string, std::shared_ptr<KRequest>> requests;
};
