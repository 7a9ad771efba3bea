/*
 * Keeps records as one JSON file each in a directory and reports changes made there by others.
 * Public operations queue tasks that a single worker thread runs in order, calling each completion
 * on that thread. The first accepted subscription starts a second thread, which rescans the
 * directory and compares change tags with the last known ones. Settings, queue and subscriptions
 * are guarded by mutex_, while the files and seen_ are guarded by the process-wide store mutex.
 */
#include "system/cloudkit/Database.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "system/foundation/AtomicFile.h"
#include "system/foundation/Object.h"
#include "system/uikit/Application.h"

namespace ck {

namespace {

// Every device of the process shares the store, so a tag check and the
// write that follows it must not interleave with another device's.
std::mutex& storeMutex() {
    // The code here never holds this mutex and a Database's mutex_ at the same time, so the two
    // have no lock order to respect; keep it that way when adding code.
    static std::mutex mutex;
    return mutex;
}

// The counter makes tags unique within the process and the random salt tells processes apart. With
// salt bits abc123 the first tag is "abc123-1" and the sixteenth "abc123-10", both parts in hex.
std::string newChangeTag() {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t salt = std::random_device{}();
    char text[40];
    std::snprintf(text, sizeof text, "%llx-%llx", static_cast<unsigned long long>(salt & 0xffffff),
                  static_cast<unsigned long long>(++counter));
    return text;
}

// The name becomes a file name, so slashes are refused and it cannot lead out of the directory.
bool isSafeRecordName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return name != "." && name != "..";
}

// Has three outcomes: the record; nothing with error untouched when there is no file; nothing with
// RecordDamaged, carrying the raw text, when the file does not parse. Callers must look at error
// to tell the last two apart.
std::optional<Record> readStored(const std::string& path, Error& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto record = recordFromJson(text.str());
    if (!record) error = {ErrorCode::RecordDamaged, "stored record is damaged: " + path, text.str()};
    return record;
}

}  // namespace

Database::Database(std::string directory) : directory_(std::move(directory)) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    // Started in the constructor body, when every member the loop uses has been initialized.
    worker_ = std::thread([this] { workerLoop(); });
}

Database::~Database() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker goes first: it finishes the tasks still queued, and one of them may be a
    // saveSubscription that starts the watcher. Only after this join is watcher_ sure not to
    // change.
    worker_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopWatching_ = true;
    }
    watchWake_.notify_all();
    // The byte ends the watcher's poll at once instead of after its timeout. The pipe is closed
    // only after the join, since the watcher reads from it until then.
    if (stopPipe_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &byte, 1);
    }
    if (watcher_.joinable()) watcher_.join();
    for (int fd : stopPipe_) {
        if (fd >= 0) ::close(fd);
    }
}

bool Database::isAccountAvailable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accountStatus_ != AccountStatus::NoAccount;
}

void Database::setAccountStatus(AccountStatus status) {
    std::lock_guard<std::mutex> lock(mutex_);
    accountStatus_ = status;
}

void Database::accountStatus(AccountStatusCompletion completion) {
    enqueue([this, completion = std::move(completion)] {
        AccountStatus status;
        {
            // Read when the task runs, not when it was queued, so a status set in between is the
            // one reported. The lock is released before the completion, which may therefore call
            // back into the database.
            std::lock_guard<std::mutex> lock(mutex_);
            status = accountStatus_;
        }
        if (completion) completion(status, {});
    });
}

void Database::saveSubscription(QuerySubscription subscription, SubscriptionCompletion completion) {
    enqueue([this, subscription = std::move(subscription), completion = std::move(completion)] {
        Error error;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (accountStatus_ == AccountStatus::NoAccount) error = {ErrorCode::NotAuthenticated, "no account is signed in"};
        }
        if (!error) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Saving an ID again replaces the earlier subscription, so one change is not announced
            // twice under the same ID.
            std::erase_if(subscriptions_, [&](const QuerySubscription& saved) {
                return saved.subscriptionID == subscription.subscriptionID;
            });
            subscriptions_.push_back(subscription);
        }
        // Done before the completion, so the baseline scan is already taken when the caller hears
        // of success, and another device's later change counts as new.
        if (!error) startWatching();
        if (completion) completion(error);
    });
}

void Database::setNotificationHandler(NotificationHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    notificationHandler_ = std::move(handler);
}

// Read once, when the watcher thread starts; it has to be set before the first successful
// saveSubscription to have an effect.
void Database::setPollingOnly(bool polling) {
    std::lock_guard<std::mutex> lock(mutex_);
    pollingOnly_ = polling;
}

void Database::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> lock(mutex_);
    latency_ = latency;
}

void Database::failNextOperations(ErrorCode code, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    injectedCode_ = code;
    injectedCount_ = count;
}

void Database::setBeforeStoreHook(std::function<void(const std::string&, const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    beforeStoreHook_ = std::move(hook);
}

// Must not be called from a completion: the task running it still counts as running, so the wait
// would never end.
void Database::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !running_; });
}

void Database::enqueue(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void Database::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and nothing left to finish
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        // Unlocked while the task runs, because tasks lock mutex_ themselves and completions may
        // enqueue more work.
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}

// Common gate of fetch, save and delete, run on the worker before the store mutex is taken. The
// checks come after the delay and the hook, so a status changed meanwhile still counts.
Error Database::beforeStore(const char* operation, const std::string& recordName) {
    std::chrono::milliseconds latency;
    std::function<void(const std::string&, const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        latency = latency_;
        // Copied so that it runs without the lock; a hook may then call the setters or change the
        // stored files just before the operation reads them.
        hook = beforeStoreHook_;
    }
    if (latency.count() > 0) std::this_thread::sleep_for(latency);
    if (hook) hook(operation, recordName);
    std::lock_guard<std::mutex> lock(mutex_);
    if (accountStatus_ == AccountStatus::NoAccount) return {ErrorCode::NotAuthenticated, "no account is signed in"};
    // Each operation that gets here uses up one failure: with a count of 2 the next two fail and
    // the third goes on. Signed-out operations return earlier and use none.
    if (injectedCount_ > 0) {
        --injectedCount_;
        return {injectedCode_, std::string("injected failure of ") + operation};
    }
    if (!isSafeRecordName(recordName)) return {ErrorCode::UnknownItem, "bad record name"};
    return {};
}

std::string Database::pathOf(const std::string& recordName) const {
    return directory_ + "/" + recordName + ".json";
}

void Database::fetchRecord(const std::string& recordName, FetchCompletion completion) {
    enqueue([this, recordName, completion = std::move(completion)] {
        Error error = beforeStore("fetch", recordName);
        std::optional<Record> record;
        if (!error) {
            std::lock_guard<std::mutex> lock(storeMutex());
            record = readStored(pathOf(recordName), error);
            // A damaged record has already set error, so only a missing file becomes UnknownItem.
            if (!record && !error) error = {ErrorCode::UnknownItem, "no record " + recordName};
        }
        if (completion) completion(error ? std::nullopt : std::move(record), error);
    });
}

void Database::saveRecord(Record record, SavePolicy policy, SaveCompletion completion) {
    enqueue([this, record = std::move(record), policy, completion = std::move(completion)]() mutable {
        Error error = beforeStore("save", record.recordName);
        std::optional<Record> answer;
        if (!error) {
            std::lock_guard<std::mutex> lock(storeMutex());
            const std::string path = pathOf(record.recordName);
            std::optional<Record> stored = readStored(path, error);
            // Under IfServerRecordUnchanged the damage is reported and the file left alone, since
            // there is no tag to compare. The other policies overwrite it; stored is empty then,
            // so the tag check below is passed over.
            if (error.code == ErrorCode::RecordDamaged && policy != SavePolicy::IfServerRecordUnchanged) {
                error = {};  // replaced anyway
            }
            // Only an existing record can conflict: without a stored one the save creates it,
            // whatever tag the caller's record carries. If the caller holds tag A and the file has
            // B, nothing is written and the stored record goes back along with the error.
            if (!error && policy != SavePolicy::AllKeys && stored && stored->changeTag != record.changeTag) {
                error = {ErrorCode::ServerRecordChanged, "the stored record changed"};
                answer = std::move(stored);
            }
            if (!error) {
                // A fresh tag for every save is what makes other holders of the old record
                // conflict and lets a rescan notice the update.
                record.changeTag = newChangeTag();
                record.modificationDate =
                    std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
                const std::string json = recordToJson(record);
                if (fnd::writeFileAtomically(path, json.data(), json.size())) {
                    // Done before the store mutex is released, so the watcher cannot scan the new
                    // file while seen_ still has the old tag and announce this database's own
                    // write.
                    noteOwnWrite(record.recordName, &record);
                    answer = std::move(record);
                } else {
                    error = {ErrorCode::ServiceUnavailable, "could not store " + record.recordName};
                }
            }
        }
        if (completion) completion(std::move(answer), error);
    });
}

void Database::deleteRecord(const std::string& recordName, DeleteCompletion completion) {
    enqueue([this, recordName, completion = std::move(completion)] {
        Error error = beforeStore("delete", recordName);
        if (!error) {
            std::lock_guard<std::mutex> lock(storeMutex());
            std::error_code ec;
            // remove returns false both for a missing file and for a failure; only the failure
            // sets ec.
            if (!std::filesystem::remove(pathOf(recordName), ec)) {
                error = ec ? Error{ErrorCode::ServiceUnavailable, ec.message()}
                           : Error{ErrorCode::UnknownItem, "no record " + recordName};
            } else {
                noteOwnWrite(recordName, nullptr);
            }
        }
        if (completion) completion(error);
    });
}

// ---- Watching for other devices' writes ----

void Database::noteOwnWrite(const std::string& recordName, const Record* record) {
    // Called with the store's mutex held.
    if (record) {
        seen_[recordName] = {record->recordType, record->changeTag};
    } else {
        seen_.erase(recordName);
    }
}

void Database::startWatching() {
    // Runs on the worker only, so the watcher is started once.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (watching_) return;
        watching_ = true;
    }
    {
        std::lock_guard<std::mutex> store(storeMutex());
        // The baseline: records already present are not announced as created. It must be filled
        // before the watcher starts, or its first rescan would report them all.
        seen_ = scanDirectory();
    }
    // Non-blocking, so that draining the pipe stops when it is empty and a wake-up never blocks
    // when it is full. Without a pipe, -1 makes the watcher fall back to timed waits.
    if (::pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0) stopPipe_[0] = stopPipe_[1] = -1;
    watcher_ = std::thread([this] { watchLoop(); });
}

std::map<std::string, Database::Seen> Database::scanDirectory() const {
    std::map<std::string, Seen> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
        const std::string file = entry.path().filename().string();
        // Half-written files of the atomic writer start with a dot.
        if (file.empty() || file[0] == '.' || entry.path().extension() != ".json") continue;
        Error ignored;
        if (auto record = readStored(entry.path().string(), ignored)) {
            // Keyed by the name inside the record, the same key noteOwnWrite uses; files that do
            // not parse are left out.
            found[record->recordName] = {record->recordType, record->changeTag};
        }
    }
    return found;
}

// Compares the directory with seen_. If seen_ has a:1 and b:2 and the scan finds a:3 and c:4, then
// a was updated, c created and b deleted. Several writes between two scans show up as one change.
void Database::rescan() {
    std::vector<Notification> changes;
    std::vector<std::pair<std::string, std::pair<Seen, QueryNotificationReason>>> found;
    {
        std::lock_guard<std::mutex> store(storeMutex());
        std::map<std::string, Seen> now = scanDirectory();
        for (const auto& [name, seen] : now) {
            auto before = seen_.find(name);
            if (before == seen_.end()) {
                found.push_back({name, {seen, QueryNotificationReason::RecordCreated}});
            } else if (before->second.changeTag != seen.changeTag) {
                found.push_back({name, {seen, QueryNotificationReason::RecordUpdated}});
            }
        }
        for (const auto& [name, seen] : seen_) {
            // The file is gone, so the record type needed to match subscriptions comes from the
            // old entry.
            if (now.count(name) == 0) found.push_back({name, {seen, QueryNotificationReason::RecordDeleted}});
        }
        // Replaced whether or not a subscription matches, so a change is considered once and a
        // later subscription does not hear of it.
        seen_ = std::move(now);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [name, change] : found) {
            const auto& [seen, reason] = change;
            const int bit = reason == QueryNotificationReason::RecordCreated   ? QuerySubscription::FiresOnRecordCreation
                            : reason == QueryNotificationReason::RecordUpdated ? QuerySubscription::FiresOnRecordUpdate
                                                                               : QuerySubscription::FiresOnRecordDeletion;
            for (const QuerySubscription& subscription : subscriptions_) {
                if (subscription.recordType != seen.recordType || (subscription.options & bit) == 0) continue;
                // One notification for each matching subscription, so a change may be announced
                // under several IDs.
                changes.push_back({NotificationType::Query, subscription.subscriptionID, reason, name});
            }
        }
    }
    if (changes.empty()) return;
    NotificationHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handler = notificationHandler_;
    }
    // Delivered on the watcher thread with neither mutex held, so a handler may use the database.
    for (const Notification& change : changes) {
        const fnd::Object payload = remoteNotificationPayload(change);
        if (handler) {
            handler(payload);
        } else {
            uik::Application::receiveRemoteNotification(payload);
        }
    }
}

// Forces a rescan and waits until its notifications have been delivered; false means the limit
// passed first. Without a subscription there is nothing to wait for. Called from a notification
// handler it can only time out, as that handler is part of the scan it waits for.
bool Database::waitUntilWatched(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!watching_) return true;
    // A scan under way may have looked before the caller's change: then
    // wait for the one after it, which starts after this call.
    const unsigned long target = scans_ + (scanning_ ? 2 : 1);
    watchNow_ = true;
    if (stopPipe_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &byte, 1);
    }
    watchWake_.notify_all();
    return scanned_.wait_for(lock, limit, [&] { return scans_ >= target || stopWatching_; });
}

void Database::watchLoop() {
    bool polling;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        polling = pollingOnly_;
    }
    int watch = -1;
    if (!polling) {
        watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // IN_MOVED_TO catches files renamed into place, which are never written under their final
        // name.
        if (watch >= 0 && ::inotify_add_watch(watch, directory_.c_str(),
                                              IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE) < 0) {
            ::close(watch);
            watch = -1;
        }
        if (watch < 0) std::fprintf(stderr, "cloudkit: cannot watch %s; polling it\n", directory_.c_str());
    }
    constexpr auto kPollInterval = std::chrono::milliseconds(250);
    for (;;) {
        if (watch >= 0 && stopPipe_[0] >= 0) {
            pollfd fds[2] = {{watch, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            // The timeout is a safety net for events the watch may miss.
            ::poll(fds, 2, 1000);
            char buffer[4096];
            // The events only serve as a wake-up; the rescan finds out what changed. Draining
            // comes before the scan, so an event arriving during it leaves the descriptor readable
            // and the next poll returns at once.
            while (::read(watch, buffer, sizeof buffer) > 0) {
            }
            // The pipe also carries the wake-ups of waitUntilWatched.
            while (::read(stopPipe_[0], buffer, sizeof buffer) > 0) {
            }
        } else {
            // Used when polling was asked for, or when the watch or the pipe could not be set up.
            // The condition variable takes the pipe's place for stopping and for waitUntilWatched.
            std::unique_lock<std::mutex> lock(mutex_);
            watchWake_.wait_for(lock, kPollInterval, [this] { return stopWatching_ || watchNow_; });
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopWatching_) break;
            // Cleared in the same locked step that sets scanning_, so a waiter sees either its
            // request still pending or a scan under way, and picks its target accordingly.
            watchNow_ = false;
            scanning_ = true;
        }
        rescan();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            scanning_ = false;
            // Counted only after rescan has returned, so whoever waits for this number finds the
            // handlers already called.
            ++scans_;
        }
        scanned_.notify_all();
    }
    if (watch >= 0) ::close(watch);
}

}  // namespace ck
