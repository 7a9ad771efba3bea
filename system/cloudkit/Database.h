#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "system/cloudkit/Record.h"

namespace ck {

// The player's private database, as one device sees it. The records live as
// JSON files in a directory; two Database objects over the same directory are
// two devices signed in to the same account, so either can change a record
// under the other.
//
// Operations run one at a time, in the order they were asked for, on the
// database's own worker thread, and their completions are called on that
// thread: callers hand them on to the thread they need.
class Database {
public:
    enum class SavePolicy {
        // Refused with ServerRecordChanged (and the stored record) when the
        // stored record's change tag is not the one the saved record carries.
        IfServerRecordUnchanged,
        // Replaces whatever is stored.
        AllKeys,
    };

    using FetchCompletion = std::function<void(std::optional<Record> record, Error error)>;
    // On success `record` is the stored record with its new change tag; on
    // ServerRecordChanged `record` is the record the store holds.
    using SaveCompletion = std::function<void(std::optional<Record> record, Error error)>;
    using DeleteCompletion = std::function<void(Error error)>;

    explicit Database(std::string directory);
    // Finishes the operations already asked for, then stops the worker.
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& directory() const { return directory_; }

    void fetchRecord(const std::string& recordName, FetchCompletion completion);
    void saveRecord(Record record, SavePolicy policy, SaveCompletion completion);
    void deleteRecord(const std::string& recordName, DeleteCompletion completion);

    // Whether an account is signed in; operations fail with NotAuthenticated
    // while none is.
    bool isAccountAvailable() const;
    void setAccountAvailable(bool available);

    // Test controls, callable from any thread.
    // Every operation waits this long before it reaches the store.
    void setLatency(std::chrono::milliseconds latency);
    // The next `count` operations fail with `code` without touching the store.
    void failNextOperations(ErrorCode code, int count);
    // Runs on the worker just before an operation touches the store, with
    // the operation's name ("fetch", "save", "delete") and record name.
    void setBeforeStoreHook(std::function<void(const std::string&, const std::string&)> hook);
    // Blocks until every operation asked for so far has completed.
    void waitUntilIdle();

private:
    using Task = std::function<void()>;
    void enqueue(Task task);
    void workerLoop();
    // Waits out the latency, runs the hook and answers the injected failure.
    Error beforeStore(const char* operation, const std::string& recordName);
    std::string pathOf(const std::string& recordName) const;

    std::string directory_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    bool accountAvailable_ = true;
    std::chrono::milliseconds latency_{0};
    ErrorCode injectedCode_ = ErrorCode::None;
    int injectedCount_ = 0;
    std::function<void(const std::string&, const std::string&)> beforeStoreHook_;
    std::thread worker_;
};

}  // namespace ck
