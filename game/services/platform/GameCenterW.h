#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "system/gamekit/Error.h"
#include "system/gamekit/ViewController.h"

namespace gk {
class AchievementStore;
class LocalPlayer;
}  // namespace gk

// The platform side of Game Center: signs the local player in, reports
// achievements, loads the identifiers of the reported ones into a text cache
// through a polled request, presents the Game Center views and drives the
// access point. Reached by the game only through the gkw_* entry points.
class GameCenterW : public gk::GameCenterControllerDelegate {
public:
    // Request type of an achievements-cache load.
    static constexpr int kRequestLoadAchievements = 101;

    static GameCenterW* shared();

    // Set to the object itself by the sign-in's start.
    GameCenterControllerDelegate* delegate = nullptr;

    void presentViewController(std::shared_ptr<gk::ViewController> controller, bool animated,
                               std::function<void()> completion);
    void dismissViewController(gk::ViewController& controller);
    void gameCenterViewControllerDidFinish(gk::GameCenterViewController& controller) override;

    void authenticateLocalUser();
    gk::LocalPlayer& localPlayer();
    // 1 when the local player is signed in, else 0.
    int getStatus();

    // An achievement already reported complete is neither reported nor
    // logged again.
    void submitAchievement(const std::string& identifier, double percent, bool banner);
    // Reported complete in this run, or held complete by the store.
    bool isReportedComplete(const std::string& identifier);
    // Empties the cache and starts loading it; answers the request's id.
    int asyncLoadAchievements();
    void resetAchievements();
    // A copy, taken under the cache's lock: a load that completes on the
    // store's thread never changes it under the caller.
    std::string getCachedAchievements() const;

    void showAchievements();
    void submitScore(int score, const std::string& leaderboard);
    void showLeaderboard(const std::string& leaderboard);
    bool isPresentingGameCenter() const;

    bool supportsAccessPoint() const { return true; }
    void showAccessPoint(int location);
    void hideAccessPoint();
    bool isAccessPointVisible() const;
    void showAccessPointHighlights(bool show);
    void triggerAccessPoint();
    void setAccessPointFocus(bool) {}
    bool getAccessPointFocus() const { return false; }
    float getAccessPointFrameX() const;
    float getAccessPointFrameY() const;
    float getAccessPointFrameW() const;
    float getAccessPointFrameH() const;

    int getRequestStatus(int id) const;
    void deleteRequest(int id);

    // The store the achievements are reported to: "achievements.json" of the
    // engine's writable directory, which tests move.
    gk::AchievementStore& achievementStore();

    // Test support: finishes the store's work, closes it and forgets the
    // cache and the presentation.
    void resetForTesting();

private:
    GameCenterW();
    ~GameCenterW() override;
    // Called on the store's thread with a report's answer.
    void tellIfNotStored(const gk::Error& error);

    mutable std::mutex cacheMutex_;
    std::string cachedAchievements_;
    bool presentingGameCenter_ = false;
    std::unique_ptr<gk::AchievementStore> store_;
    // Since the last report that failed to be stored, until one is.
    std::atomic<bool> storeFailing_{false};
    // The achievements reported complete in this run, or found complete in
    // the store.
    std::mutex completeMutex_;
    std::set<std::string> complete_;
    // The identifiers already looked up in the store, so that a quest's
    // progress reports do not read the store's file each time.
    std::set<std::string> lookedUp_;
};
