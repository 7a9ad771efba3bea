#include "system/cloudkit/Database.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "system/foundation/AtomicFile.h"

namespace ck {

namespace {

// Every device of the process shares the store, so a tag check and the
// write that follows it must not interleave with another device's.
std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string newChangeTag() {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t salt = std::random_device{}();
    char text[40];
    std::snprintf(text, sizeof text, "%llx-%llx", static_cast<unsigned long long>(salt & 0xffffff),
                  static_cast<unsigned long long>(++counter));
    return text;
}

bool isSafeRecordName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return name != "." && name != "..";
}

std::optional<Record> readStored(const std::string& path, Error& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto record = recordFromJson(text.str());
    if (!record) error = {ErrorCode::ServiceUnavailable, "stored record is damaged: " + path};
    return record;
}

}  // namespace

Database::Database(std::string directory) : directory_(std::move(directory)) {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    worker_ = std::thread([this] { workerLoop(); });
}

Database::~Database() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool Database::isAccountAvailable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accountAvailable_;
}

void Database::setAccountAvailable(bool available) {
    std::lock_guard<std::mutex> lock(mutex_);
    accountAvailable_ = available;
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
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}

Error Database::beforeStore(const char* operation, const std::string& recordName) {
    std::chrono::milliseconds latency;
    std::function<void(const std::string&, const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        latency = latency_;
        hook = beforeStoreHook_;
    }
    if (latency.count() > 0) std::this_thread::sleep_for(latency);
    if (hook) hook(operation, recordName);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accountAvailable_) return {ErrorCode::NotAuthenticated, "no account is signed in"};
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
            if (error && policy == SavePolicy::AllKeys) error = {};  // replaced anyway
            if (!error && policy == SavePolicy::IfServerRecordUnchanged && stored &&
                stored->changeTag != record.changeTag) {
                error = {ErrorCode::ServerRecordChanged, "the stored record changed"};
                answer = std::move(stored);
            }
            if (!error) {
                record.changeTag = newChangeTag();
                const std::string json = recordToJson(record);
                if (fnd::writeFileAtomically(path, json.data(), json.size())) {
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
            if (!std::filesystem::remove(pathOf(recordName), ec)) {
                error = ec ? Error{ErrorCode::ServiceUnavailable, ec.message()}
                           : Error{ErrorCode::UnknownItem, "no record " + recordName};
            }
        }
        if (completion) completion(error);
    });
}

}  // namespace ck
