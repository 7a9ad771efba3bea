/*
 * Passes the game's Game Center calls to the platform through one shared object. Achievement
 * reports are filtered against what is already complete, go to a store kept in the writable
 * folder, and are answered later in callbacks on the store's thread. A load runs the same way, but
 * fills a text cache and finishes a request that the caller polls by its id. Two mutexes keep the
 * sets of completed identifiers and the text cache apart, and neither is held while the store is
 * called.
 */
#include "game/services/platform/GameCenterW.h"

#include <cstdlib>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "game/services/AlertController.h"
#include "game/services/platform/GameKitWrapper.h"
#include "game/services/platform/KRequest.h"
#include "game/services/platform/PlatformLog.h"
#include "system/gamekit/AccessPoint.h"
#include "system/gamekit/AchievementStore.h"
#include "system/gamekit/LocalPlayer.h"

GameCenterW* GameCenterW::shared() {
    static GameCenterW* instance = new GameCenterW();
    return instance;
}

// The object from shared() is never deleted, so its destructor cannot close the store at exit. The
// handler does it instead, by resetting the store, which finishes the work asked of it.
GameCenterW::GameCenterW() {
    // Reports made just before the program ends still reach the store.
    std::atexit([] { GameCenterW::shared()->store_.reset(); });
}

// Defined here because the header only declares gk::AchievementStore, and the unique_ptr needs the
// complete type to delete it.
GameCenterW::~GameCenterW() = default;

// Works out the path at each call, so a moved writable folder takes effect at the next use:
// "/saves" and "/saves/" both give "/saves/achievements.json". The reference is good only until a
// call finds another path, so fetch it again instead of keeping it. Callers must not hold
// completeMutex_, which is locked here when the store changes and is not recursive.
gk::AchievementStore& GameCenterW::achievementStore() {
    std::string path = engine::FileUtils::getInstance()->getWritablePath();
    if (!path.empty() && path.back() != '/') path += '/';
    path += "achievements.json";
    if (!store_ || store_->storePath() != path) {
        // Without this reset the new store would be built before the assignment destroyed the old
        // one, and both would be open for a while.
        store_.reset();  // finishes the work asked of the old store
        store_ = std::make_unique<gk::AchievementStore>(path);
        std::lock_guard<std::mutex> lock(completeMutex_);
        complete_.clear();  // another player's record
        lookedUp_.clear();
    }
    return *store_;
}

void GameCenterW::presentViewController(std::shared_ptr<gk::ViewController> controller, bool animated,
                                        std::function<void()> completion) {
    platformLog("-[GameCenterW presentViewController:animated:completion:]", "%s", "");
    // Stays set until dismissViewController clears it; the completion is only passed on and does
    // not touch it.
    presentingGameCenter_ = true;
    gk::presentViewController(std::move(controller), animated, std::move(completion));
}

void GameCenterW::dismissViewController(gk::ViewController& controller) {
    gk::dismissViewController(controller);
    presentingGameCenter_ = false;
}

// showAchievements and showLeaderboard hand this object to their views as the delegate, so closing
// such a view comes back here and clears the presenting flag.
void GameCenterW::gameCenterViewControllerDidFinish(gk::GameCenterViewController& controller) {
    dismissViewController(controller);
}

gk::LocalPlayer& GameCenterW::localPlayer() { return gk::LocalPlayer::local(); }

int GameCenterW::getStatus() { return localPlayer().isAuthenticated() ? 1 : 0; }

// Does nothing for a player who is already signed in. Otherwise it only installs the handler, and
// the outcome arrives there later. The handler can keep a bare this because the shared object is
// never deleted.
void GameCenterW::authenticateLocalUser() {
    if (localPlayer().isAuthenticated()) return;
    localPlayer().setAuthenticateHandler([this](std::shared_ptr<gk::ViewController> view, gk::Error) {
        const char* signature = "-[GameCenterW authenticateLocalUser]_block_invoke";
        // A view means the player still has to act, so it is tested first. Without a view, the
        // player's own state tells a finished sign-in from a disabled one; the error argument is
        // not used.
        if (view) {
            platformLog(signature, "authenticateHandler: show auth");
            presentViewController(std::move(view), true, [] {
                platformLog("-[GameCenterW authenticateLocalUser]_block_invoke_2", "auth controller done");
            });
        } else if (localPlayer().isAuthenticated()) {
            platformLog(signature, "authenticateHandler: player is authenticated");
        } else {
            platformLog(signature, "authenticateHandler: disabled");
        }
    });
}

// Answers from memory where it can and reads the store at most once per identifier, until the sets
// are cleared. With a quest at 40 percent, the first call reads the store and answers false; the
// next, at 60 percent, stops at lookedUp_ without reading.
bool GameCenterW::isReportedComplete(const std::string& identifier) {
    // The store first: a new writable folder is another player's record, and
    // finding the store for it forgets what this run reported to the old one.
    gk::AchievementStore& store = achievementStore();
    {
        std::lock_guard<std::mutex> lock(completeMutex_);
        if (complete_.count(identifier) != 0) return true;
        // The insert both tests and marks: second is false when the identifier was there already,
        // and by then a complete one would have been found in complete_.
        if (!lookedUp_.insert(identifier).second) return false;
    }
    // Read with the lock released, so a slow read does not hold up other users of the sets; the
    // lock is taken again just for the insert.
    for (const gk::Achievement& stored : store.storedAchievements()) {
        // Only a full 100 counts: a stored 99.5 is skipped and the identifier stays open for
        // further reports.
        if (stored.identifier != identifier || stored.percentComplete < 100.0) continue;
        std::lock_guard<std::mutex> lock(completeMutex_);
        complete_.insert(identifier);
        return true;
    }
    return false;
}

void GameCenterW::submitAchievement(const std::string& identifier, double percent, bool banner) {
    const char* signature = "-[GameCenterW submitAchievement:percentComplete:completionBanner:]";
    // Not reported or logged again once complete: a completed quest is
    // announced at every later event of its name, which flooded the log.
    if (percent <= 100.0 && isReportedComplete(identifier)) return;
    platformLog(signature, "submitAchievement, ach: %s %f %d", identifier.c_str(), percent, banner ? 1 : 0);
    // Tested before the insert below, so an empty identifier is not recorded as complete by this
    // call and nothing is sent to the store.
    if (identifier.empty()) {
        platformLog(signature, "invalid achievement id %s", identifier.c_str());
        return;
    }
    if (percent >= 100.0) {
        // Once a run, whatever the answer: a failed report is not retried, and
        // the next run reports again what the store does not hold.
        std::lock_guard<std::mutex> lock(completeMutex_);
        // Marked before the report is sent, so a second call made while the first still waits for
        // its answer is already filtered out. The block ends here because achievementStore() may
        // need the same mutex.
        complete_.insert(identifier);
    }
    // The identifier is captured by value because the answer can come after this call has returned
    // and its argument is gone.
    achievementStore().report({{identifier, percent, banner, 0}}, [this, identifier](gk::Error error) {
        const char* completion = "-[GameCenterW submitAchievement:percentComplete:completionBanner:]_block_invoke";
        platformLog(completion, "achievement submitted %s", identifier.c_str());
        if (error) platformLog(completion, "Error submitting achievements: %s", error.message.c_str());
        tellIfNotStored(error);
    });
}

void GameCenterW::tellIfNotStored(const gk::Error& error) {
    // Mends achievements lost in a folder that cannot be written with no
    // word: told with the reason, once per run of failed writes. A report
    // that only missed a signed-out player or the network is not a loss of
    // this device's record.
    if (error.code != gk::ErrorCode::NotStored) {
        // Only a successful report ends a run of failures. Not stored, network error, not stored
        // gives one alert; not stored, success, not stored gives two.
        if (!error) storeFailing_ = false;
        return;
    }
    // The exchange reads and sets the flag in one step, so of several failures in a row just the
    // first gets past this line.
    if (storeFailing_.exchange(true)) return;
    engine::Director* director = engine::Director::getInstance();
    if (director == nullptr) return;  // the program is ending: no one to tell
    // This runs on the store's thread, so the alert is handed to the main thread. The message is
    // copied because the error is only borrowed for this call.
    director->getScheduler()->performFunctionInMainThread([reason = error.message] {
        AlertController::getInstance()->offerNoticeAlert("ACHIEVEMENTS_SAVE_FAILED_MESSAGE", reason);
    });
}

// Returns the id at once, while the load goes on. The caller polls getRequestStatus with it and
// reads getCachedAchievements when the request is done.
int GameCenterW::asyncLoadAchievements() {
    platformLog("-[GameCenterW asyncLoadAchievements]", "%s", "");
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        // Emptied before the load starts, so a failed load leaves an empty text and not the
        // previous list.
        cachedAchievements_.clear();
    }
    std::shared_ptr<KRequest> request = KRequestManager::shared()->createRequestWithType(kRequestLoadAchievements);
    // The callback shares ownership of the request, so the object is still there when the answer
    // comes, even if its id has been deleted meanwhile.
    achievementStore().load([this, request](std::vector<gk::Achievement> achievements, gk::Error error) {
        const char* signature = "-[GameCenterW asyncLoadAchievements]_block_invoke";
        if (error) {
            const std::string message = "Error loading achievements: " + error.message;
            platformLog(signature, "%s", message.c_str());
            request->setErrorCode(kGameCenterErrorLoad, message);
            return;
        }
        std::string text;
        // Each identifier is followed by a comma, the last one too: "a" and "b" give "a,b,", and
        // no achievements give "".
        for (const gk::Achievement& achievement : achievements) text += achievement.identifier + ",";
        platformLog(signature, "cached achievements. count:%i buf:%s", static_cast<int>(achievements.size()),
                    text.c_str());
        {
            std::lock_guard<std::mutex> lock(cacheMutex_);
            cachedAchievements_ = std::move(text);
        }
        // Comes after the text is in place: a caller that sees the request done must find the new
        // list, not the emptied cache.
        request->setDone();
    });
    return request->getId();
}

// Forgets both sets, so that achievements reported complete earlier in this run can be reported
// again. The text cache is left alone until the next asyncLoadAchievements.
void GameCenterW::resetAchievements() {
    platformLog("-[GameCenterW resetAchievements]", "%s", "");
    {
        std::lock_guard<std::mutex> lock(completeMutex_);
        complete_.clear();
        lookedUp_.clear();
    }
    achievementStore().reset([](gk::Error error) {
        if (error) {
            platformLog("-[GameCenterW resetAchievements]_block_invoke", "Error resetting achievements: %s",
                        error.message.c_str());
        }
    });
}

std::string GameCenterW::getCachedAchievements() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    return cachedAchievements_;
}

void GameCenterW::showAchievements() {
    platformLog("-[GameCenterW showAchievements]", "showing achievements");
    auto view = std::make_shared<gk::GameCenterViewController>(
        gk::GameCenterViewController::ViewState::Achievements, this);
    presentViewController(std::move(view), true, [] {
        platformLog("-[GameCenterW showAchievements]_block_invoke", "show achievements done");
    });
}

// Every call is sent, with no filter for repeated scores. A failure is only logged; it does not
// reach tellIfNotStored, so the player sees no alert.
void GameCenterW::submitScore(int score, const std::string& leaderboard) {
    platformLog("-[GameCenterW submitScore:forLeaderboard:]", "submitScore:%i board:%s", score, leaderboard.c_str());
    achievementStore().reportScores({{leaderboard, score, 0}}, [score, leaderboard](gk::Error error) {
        const char* completion = "-[GameCenterW submitScore:forLeaderboard:]_block_invoke";
        if (error) {
            platformLog(completion, "Error submitting score of %i to %s", score, leaderboard.c_str());
        } else {
            platformLog(completion, "score %i submitted to %s", score, leaderboard.c_str());
        }
    });
}

void GameCenterW::showLeaderboard(const std::string& leaderboard) {
    platformLog("-[GameCenterW showLeaderboard:]", "showing leaderboard for %s", leaderboard.c_str());
    auto view = std::make_shared<gk::GameCenterViewController>(
        gk::GameCenterViewController::ViewState::Leaderboards, this);
    // The view must be set up before it is presented, since the move below leaves this pointer
    // empty.
    view->leaderboardIdentifier = leaderboard;
    view->leaderboardTimeScope = 0;
    presentViewController(std::move(view), true, [] {
        platformLog("-[GameCenterW showLeaderboard:]_block_invoke", "show leaderboard done");
    });
}

// True for a view presented by this object or for one the access point has opened itself, which
// presentingGameCenter_ does not follow.
bool GameCenterW::isPresentingGameCenter() const {
    return presentingGameCenter_ || gk::AccessPoint::shared().isPresentingGameCenter();
}

// The number is cast unchecked, so the caller must pass a valid Location value. It is set before
// activation so that the access point does not come up at its former place.
void GameCenterW::showAccessPoint(int location) {
    gk::AccessPoint& accessPoint = gk::AccessPoint::shared();
    accessPoint.setLocation(static_cast<gk::AccessPoint::Location>(location));
    accessPoint.setActive(true);
}

void GameCenterW::hideAccessPoint() { gk::AccessPoint::shared().setActive(false); }

bool GameCenterW::isAccessPointVisible() const { return gk::AccessPoint::shared().isVisible(); }

void GameCenterW::showAccessPointHighlights(bool show) { gk::AccessPoint::shared().setShowHighlights(show); }

void GameCenterW::triggerAccessPoint() {
    gk::AccessPoint::shared().trigger(
        [] { platformLog("-[GameCenterW triggerAccessPoint]_block_invoke", "Access Point triggered"); });
}

// This getter and the three below each ask for the frame anew, in screen coordinates, so values
// from separate calls can differ if the access point moves between them.
float GameCenterW::getAccessPointFrameX() const {
    return static_cast<float>(gk::AccessPoint::shared().frameInScreenCoordinates().origin.x);
}

float GameCenterW::getAccessPointFrameY() const {
    return static_cast<float>(gk::AccessPoint::shared().frameInScreenCoordinates().origin.y);
}

float GameCenterW::getAccessPointFrameW() const {
    return static_cast<float>(gk::AccessPoint::shared().frameInScreenCoordinates().size.width);
}

float GameCenterW::getAccessPointFrameH() const {
    return static_cast<float>(gk::AccessPoint::shared().frameInScreenCoordinates().size.height);
}

int GameCenterW::getRequestStatus(int id) const { return KRequestManager::shared()->getRequestStatus(id); }

void GameCenterW::deleteRequest(int id) { KRequestManager::shared()->deleteRequest(id); }

void GameCenterW::resetForTesting() {
    // Goes first because finishing the store's work can still run callbacks that fill the cache or
    // set storeFailing_; the clearing below then removes what they left.
    store_.reset();
    {
        std::lock_guard<std::mutex> lock(completeMutex_);
        complete_.clear();
        lookedUp_.clear();
    }
    std::lock_guard<std::mutex> lock(cacheMutex_);
    cachedAchievements_.clear();
    presentingGameCenter_ = false;
    storeFailing_ = false;
    delegate = nullptr;
}
