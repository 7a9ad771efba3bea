#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "system/cloudkit/Notification.h"
#include "system/cloudkit/Record.h"

namespace fnd {
class Object;
}

namespace ck {

// The player's private database, as one device sees it. The records live as
// JSON files in a directory; two Database objects over the same directory are
// two devices signed in to the same account, so either can change a record
// under the other.
//
// Operations run one at a time, in the order they were asked for, on the
// database's own worker thread, and their completions are called on that
// thread: callers hand them on to the thread they need.
//
// Once a query subscription is saved, the database watches its directory
// (inotify, polling when that cannot be had) and sends a remote notification
// for each record of the subscribed type that another device created,
// changed or removed; its own writes send none.
class Database {
public:
    enum class SavePolicy {
        // Refused with ServerRecordChanged (and the stored record) when the
        // stored record's change tag is not the one the saved record carries.
        IfServerRecordUnchanged,
        // As above, except that a damaged stored record (RecordDamaged) is
        // replaced: for a caller that has already kept its bytes.
        IfServerRecordUnchangedOrDamaged,
        // Replaces whatever is stored.
        AllKeys,
    };

    using FetchCompletion = std::function<void(std::optional<Record> record, Error error)>;
    // On success `record` is the stored record with its new change tag; on
    // ServerRecordChanged `record` is the record the store holds.
    using SaveCompletion = std::function<void(std::optional<Record> record, Error error)>;
    using DeleteCompletion = std::function<void(Error error)>;
    using AccountStatusCompletion = std::function<void(AccountStatus status, Error error)>;
    using SubscriptionCompletion = std::function<void(Error error)>;
    // Receives each notice's payload, on the watcher's thread.
    using NotificationHandler = std::function<void(const fnd::Object& payload)>;

    explicit Database(std::string directory);
    // Finishes the operations already asked for, then stops the worker.
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& directory() const { return directory_; }

    void fetchRecord(const std::string& recordName, FetchCompletion completion);
    void saveRecord(Record record, SavePolicy policy, SaveCompletion completion);
    void deleteRecord(const std::string& recordName, DeleteCompletion completion);

    // Asks for the account's status; answered on the worker.
    void accountStatus(AccountStatusCompletion completion);
    // Saves (or replaces, by id) a query subscription and starts watching.
    void saveSubscription(QuerySubscription subscription, SubscriptionCompletion completion);
    // Where notices go. By default the application receives them as remote
    // notifications on its main thread.
    void setNotificationHandler(NotificationHandler handler);

    // Whether an account is signed in; operations fail with NotAuthenticated
    // while none is (an undetermined status lets them through).
    bool isAccountAvailable() const;
    void setAccountStatus(AccountStatus status);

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
    // Watch the directory by polling it, as when no watch can be had. Call
    // before saving a subscription.
    void setPollingOnly(bool polling);
    // Blocks until the watcher has looked at the directory afresh since this
    // call and sent the notices it found, or `limit` has passed; true unless
    // the limit passed. Nothing is watched before a subscription: true at once.
    bool waitUntilWatched(std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    using Task = std::function<void()>;
    void enqueue(Task task);
    void workerLoop();
    // Waits out the latency, runs the hook and answers the injected failure.
    Error beforeStore(const char* operation, const std::string& recordName);
    std::string pathOf(const std::string& recordName) const;

    // What the directory held when last looked at: record name to record
    // type and change tag. Guarded by the store's mutex, so that a device's
    // own write is known before the watcher can look.
    struct Seen {
        std::string recordType;
        std::string changeTag;
    };
    void startWatching();
    void watchLoop();
    std::map<std::string, Seen> scanDirectory() const;
    // Compares the directory with what was seen and notifies the changes.
    void rescan();
    void noteOwnWrite(const std::string& recordName, const Record* record);

    std::string directory_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    AccountStatus accountStatus_ = AccountStatus::Available;
    std::chrono::milliseconds latency_{0};
    ErrorCode injectedCode_ = ErrorCode::None;
    int injectedCount_ = 0;
    std::function<void(const std::string&, const std::string&)> beforeStoreHook_;
    std::thread worker_;

    std::vector<QuerySubscription> subscriptions_;
    NotificationHandler notificationHandler_;
    bool pollingOnly_ = false;
    bool watching_ = false;
    bool stopWatching_ = false;
    bool watchNow_ = false;
    bool scanning_ = false;
    unsigned long scans_ = 0;
    std::condition_variable scanned_;
    std::condition_variable watchWake_;
    int stopPipe_[2] = {-1, -1};
    std::map<std::string, Seen> seen_;
    std::thread watcher_;
};

}  // namespace ck
