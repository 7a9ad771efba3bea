/*
 * Stores achievements in a JSON file and collects scores in memory, handling requests one at a
 * time on a worker thread. Public calls wrap their work in a task and pass it to enqueue(), which
 * records the sign-in state; workerLoop() runs tasks in order, and each ends by calling its
 * completion on that thread. mutex_ guards the queue and the simulated latency and failures,
 * scoresMutex_ the scores. The file work of queued tasks needs no lock because only the worker
 * runs them.
 */
#include "system/gamekit/AchievementStore.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "system/foundation/AtomicFile.h"
#include "system/foundation/Bundle.h"
#include "system/foundation/Directories.h"
#include "system/gamekit/LocalPlayer.h"

namespace gk {

namespace {

double secondsSince1970() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Call this directly after a failed write(): it reads errno, which any later library call may
// change. That is also why the code is saved before the path is built.
Error AchievementStore::notStored() const {
    const int code = errno;
    const std::string folder = std::filesystem::path(storePath_).parent_path().string();
    return {ErrorCode::NotStored,
            folder + ": " + (code != 0 ? std::strerror(code) : "the achievements could not be stored")};
}

std::string AchievementStore::defaultStorePath() {
    // The file name is appended without a separator, so the directory has to end in one.
    return fnd::writableDirectory(fnd::Bundle::mainBundle().executableName()) + "achievements.json";
}

AchievementStore::AchievementStore(std::string storePath)
    : storePath_(std::move(storePath)), worker_([this] { workerLoop(); }) {}

// Requests already queued are still carried out, since the worker exits only on an empty queue.
// Their completions can therefore run while this destructor waits in join().
AchievementStore::~AchievementStore() {
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// Reads the whole store, merges the reported entries by identifier and writes everything back. An
// identifier repeated within one call merges with its first occurrence, because that one is
// already in the list.
void AchievementStore::report(std::vector<Achievement> achievements, Completion completion) {
    enqueue([this, achievements = std::move(achievements), completion = std::move(completion)](Error error) {
        if (!error) {
            std::vector<Achievement> stored = storedAchievements();
            const double now = secondsSince1970();
            for (const Achievement& reported : achievements) {
                auto it = std::find_if(stored.begin(), stored.end(), [&reported](const Achievement& known) {
                    return known.identifier == reported.identifier;
                });
                if (it == stored.end()) {
                    stored.push_back(reported);
                    // push_back may have moved the elements, so the iterator is taken anew.
                    it = stored.end() - 1;
                } else {
                    // Progress does not go backwards: with 60 stored, a report of 40 leaves 60 but
                    // still updates the date.
                    it->percentComplete = std::max(it->percentComplete, reported.percentComplete);
                }
                it->lastReportedDate = now;
            }
            if (!write(stored)) error = notStored();
        }
        if (completion) completion(error);
    });
}

void AchievementStore::load(LoadCompletion completion) {
    enqueue([this, completion = std::move(completion)](Error error) {
        std::vector<Achievement> achievements;
        // On an error the completion receives an empty list along with the error.
        if (!error) achievements = storedAchievements();
        if (completion) completion(std::move(achievements), error);
    });
}

void AchievementStore::reset(Completion completion) {
    enqueue([this, completion = std::move(completion)](Error error) {
        // Resetting writes an empty array rather than deleting the file.
        if (!error && !write({})) error = notStored();
        if (completion) completion(error);
    });
}

void AchievementStore::reportScores(std::vector<Score> scores, Completion completion) {
    enqueue([this, scores = std::move(scores), completion = std::move(completion)](Error error) {
        if (!error) {
            // The lock ends with this block, before the completion runs, so a completion may call
            // reportedScores() without deadlocking.
            std::lock_guard<std::mutex> lock(scoresMutex_);
            scores_.insert(scores_.end(), scores.begin(), scores.end());
        }
        if (completion) completion(error);
    });
}

std::vector<Score> AchievementStore::reportedScores() const {
    std::lock_guard<std::mutex> lock(scoresMutex_);
    return scores_;
}

// A missing file means nothing has been stored yet and gives an empty list without a message.
// Entries without a usable identifier are skipped, and a missing or non-numeric number reads as 0.
std::vector<Achievement> AchievementStore::storedAchievements() const {
    std::vector<Achievement> achievements;
    std::ifstream in(storePath_, std::ios::binary);
    if (!in) return achievements;
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    if (document.HasParseError() || !document.IsArray()) {
        std::fprintf(stderr, "gamekit: the store %s is damaged; no achievements read\n", storePath_.c_str());
        return achievements;
    }
    for (const auto& entry : document.GetArray()) {
        if (!entry.IsObject()) continue;
        const auto id = entry.FindMember("identifier");
        if (id == entry.MemberEnd() || !id->value.IsString() || id->value.GetStringLength() == 0) continue;
        const auto number = [&entry](const char* key) {
            const auto it = entry.FindMember(key);
            return it != entry.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : 0.0;
        };
        // The third field is not kept in the file, so it is false for every loaded achievement.
        achievements.push_back({id->value.GetString(), number("percent_complete"), false,
                                number("last_reported_date")});
    }
    return achievements;
}

bool AchievementStore::write(const std::vector<Achievement>& achievements) const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Achievement& achievement : achievements) {
        writer.StartObject();
        writer.Key("identifier");
        writer.String(achievement.identifier.c_str(), rapidjson::SizeType(achievement.identifier.size()));
        writer.Key("percent_complete");
        writer.Double(achievement.percentComplete);
        writer.Key("last_reported_date");
        writer.Double(achievement.lastReportedDate);
        writer.EndObject();
    }
    writer.EndArray();
    // Cleared so that a nonzero value afterwards comes from this write; notStored() falls back to
    // a general text when it is still 0.
    errno = 0;
    return fnd::writeFileAtomicallyCreatingDirectory(storePath_, buffer.GetString(), buffer.GetSize());
}

// Read when a task starts, so it also applies to requests that are already waiting.
void AchievementStore::setLatency(std::chrono::milliseconds latency) {
    std::lock_guard<std::mutex> lock(mutex_);
    latency_ = latency;
}

void AchievementStore::failNextOperations(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the remaining count instead of adding to it; 0 cancels pending failures.
    failures_ = count;
}

// The queue alone is not enough, because a running task has already been removed from it. Do not
// call this from a completion: busy_ is still set there, so the wait would not end.
void AchievementStore::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void AchievementStore::enqueue(std::function<void(Error)> task) {
    // The player is asked now: signing out later does not undo a report
    // already on its way.
    const bool signedIn = LocalPlayer::local().isAuthenticated();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back([this, signedIn, task = std::move(task)] {
            std::chrono::milliseconds latency;
            bool fails;
            {
                // The worker releases mutex_ before running a task, so it can be locked again
                // here. The copies let the sleep below happen unlocked, without blocking callers
                // that enqueue.
                std::lock_guard<std::mutex> lock(mutex_);
                latency = latency_;
                fails = failures_ > 0;
                if (fails) --failures_;
            }
            if (latency.count() > 0) std::this_thread::sleep_for(latency);
            Error error;
            // Being signed out takes precedence over a simulated failure, though the request has
            // used one up by then.
            if (!signedIn) {
                error = {ErrorCode::NotAuthenticated, "The local player is not signed in"};
            } else if (fails) {
                error = {ErrorCode::CommunicationsFailure, "The request could not reach Game Center"};
            }
            // Runs even after an error, since the task is what calls the completion; it skips its
            // own work when the error is set.
            task(error);
        });
    }
    wake_.notify_all();
}

void AchievementStore::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Testing the condition under the lock covers tasks queued before the wait began as well
        // as spurious wake-ups.
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, with nothing left to do
        Task task = std::move(tasks_.front());
        tasks_.pop_front();
        busy_ = true;
        // Unlocked while the task runs, so that the task and its completion can enqueue more
        // requests.
        lock.unlock();
        task();
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}

}  // namespace gk
