#pragma once

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/gamekit/Error.h"

namespace gk {

// One achievement as the player has reported it (GKAchievement).
struct Achievement {
    std::string identifier;
    double percentComplete = 0;
    bool showsCompletionBanner = false;
    double lastReportedDate = 0;  // seconds since the epoch
};

// One leaderboard score as the player has reported it (GKScore).
struct Score {
    std::string leaderboardIdentifier;
    int64_t value = 0;
    uint64_t context = 0;
};

// The local player's reported achievements, kept as one JSON file
// ("achievements.json" of the writable directory): identifier, percent and
// date, in the order they were first reported. A damaged file reads as none
// (one line on standard error) and is replaced by the next report.
//
// Operations run one at a time, in the order asked, on the store's own
// worker thread, and their completions are called on that thread. Each
// fails with NotAuthenticated when no player was signed in when it was
// asked for.
class AchievementStore {
public:
    using Completion = std::function<void(Error error)>;
    using LoadCompletion = std::function<void(std::vector<Achievement> achievements, Error error)>;

    // "achievements.json" in the program's writable directory.
    static std::string defaultStorePath();

    explicit AchievementStore(std::string storePath);
    // Finishes the operations already asked for, then stops the worker.
    ~AchievementStore();
    AchievementStore(const AchievementStore&) = delete;
    AchievementStore& operator=(const AchievementStore&) = delete;

    const std::string& storePath() const { return storePath_; }

    // Stores each achievement's percent (never lowered) and the date of the
    // report; one not yet known goes to the end.
    void report(std::vector<Achievement> achievements, Completion completion);
    void load(LoadCompletion completion);
    // Forgets every achievement.
    void reset(Completion completion);
    // Reports leaderboard scores; they are kept for the run, in the order
    // reported (no leaderboard is shown here).
    void reportScores(std::vector<Score> scores, Completion completion);
    std::vector<Score> reportedScores() const;

    // What the file holds now, read on the calling thread.
    std::vector<Achievement> storedAchievements() const;

    // Test controls, callable from any thread.
    void setLatency(std::chrono::milliseconds latency);
    // The next `count` operations fail with CommunicationsFailure without
    // touching the store.
    void failNextOperations(int count);
    // Blocks until every operation asked for so far has completed.
    void waitUntilIdle();

private:
    using Task = std::function<void()>;
    // Answers the error the operation fails with, if any, after the latency.
    void enqueue(std::function<void(Error)> task);
    void workerLoop();
    bool write(const std::vector<Achievement>& achievements) const;
    // The error of a write that failed, read at once after it.
    Error notStored() const;

    std::string storePath_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::chrono::milliseconds latency_{0};
    int failures_ = 0;
    mutable std::mutex scoresMutex_;
    std::vector<Score> scores_;
    std::thread worker_;
};

}  // namespace gk
