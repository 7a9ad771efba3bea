#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "game/services/AlertController.h"
#include "game/services/ServiceAchievementsApple.h"
#include "game/services/ServiceCloudSave.h"
#include "game/services/ServiceRequest.h"
#include "game/services/ServicesController.h"
#include "game/services/platform/GameCenterW.h"
#include "game/services/platform/GameKitWrapper.h"
#include "game/services/platform/KCloudKit.h"
#include "game/services/platform/KRequest.h"
#include "system/foundation/AtomicFile.h"
#include "system/foundation/OperationQueue.h"
#include "system/gamekit/AccessPoint.h"
#include "system/gamekit/AchievementStore.h"
#include "system/gamekit/LocalPlayer.h"
#include "system/gamekit/ViewController.h"
#include "tests/support/TempDir.h"

namespace {

// What the meta-game hands over: a quest record that starts with its title.
struct Quest {
    // Must stay the first member. This type is private to the file, so the event's listener cannot
    // name it and can reach the title only through the bare pointer it is given.
    std::string title;
    int progress = 0;
};

// Lets a test hold two requests under one platform id.
class TwoRequestsService : public ServiceAchievementsApple {
public:
    using ServiceAchievementsApple::addRequest;
};

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any service exists, so the store's files land in this test's own folder.
        engine::FileUtils::getInstance()->setWritablePath(writable.str());
        reset(gk::SignInSetting::SignedIn);
    }
    void TearDown() override {
        // The services go first, while the platform state they work on is still there to be used;
        // only then is that state reset. The cloud kit is reset as well because createServices()
        // also registers the cloud saves.
        ServicesController::destroyInstance();
        reset(gk::SignInSetting::SignedIn);
        KCloudKit::shared()->resetForTesting();
    }
    // Brings the shared platform state back to a known player setting. Cancelling the main queue
    // matters as much as the rest: a sign-in step left there would otherwise run in the next test
    // that pumps the queue.
    static void reset(gk::SignInSetting setting) {
        GameCenterW::shared()->resetForTesting();
        gk::LocalPlayer::local().resetForTesting(setting);
        gk::AccessPoint::shared().resetForTesting();
        gk::dismissAllViewControllers();
        KRequestManager::shared()->removeAllRequests();
        fnd::OperationQueue::mainQueue()->cancelAllOperations();
    }

    // The service, registered with the controller as start-up does.
    ServiceAchievementsApple* start() {
        ServicesController::getInstance()->createServices();
        return dynamic_cast<ServiceAchievementsApple*>(
            ServicesController::getInstance()->getService(ServiceAchievements::kType));
    }
    static gk::AchievementStore& store() { return GameCenterW::shared()->achievementStore(); }
    static std::vector<std::string> storedIds() {
        // Reports are still on their way when an unlock returns; reading without this wait could
        // miss the last one.
        store().waitUntilIdle();
        std::vector<std::string> ids;
        for (const auto& achievement : store().storedAchievements()) ids.push_back(achievement.identifier);
        return ids;
    }
    // Sends the quest as untyped event data. The callers pass locals, so the title must have been
    // read by the time the quest goes out of scope.
    static void completeQuest(Quest* quest) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->setEnabled(true);  // no view: the Director has not enabled it
        events->dispatchCustomEvent("quest_completed", quest);
    }

    // Built with the fixture and destroyed after TearDown(), so the folder still exists while the
    // services shut down.
    test::TempDir writable;
};

TEST_F(AchievementsTest, StartUpRegistersTheAchievementsBesideTheCloudSaves) {
    ServiceAchievementsApple* service = start();
    ASSERT_NE(service, nullptr);
    // Written as a number, not as kType, so that a change of the type's value is noticed here.
    EXPECT_EQ(service->getType(), 1);
    EXPECT_NE(ServicesController::getInstance()->getService(ServiceCloudSave::kType), nullptr);
}

TEST_F(AchievementsTest, ACompletedQuestUnlocksItsTitleUntilTheServiceShutsDown) {
    ServiceAchievementsApple* service = start();
    Quest quest{"ACH_X", 3};
    completeQuest(&quest);
    // An event without a quest must be ignored; the count of one below covers this as well.
    completeQuest(nullptr);
    store().waitUntilIdle();
    const auto stored = store().storedAchievements();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].identifier, "ACH_X");
    // The quest carries progress 3, yet the achievement is reported as fully complete: the quest's
    // own counter is not passed on as a percentage.
    EXPECT_EQ(stored[0].percentComplete, 100);

    // A signed-out player's reports are lost.
    gk::LocalPlayer::local().resetForTesting(gk::SignInSetting::SignedOut);
    Quest other{"ACH_SIGNED_OUT"};
    completeQuest(&other);
    EXPECT_EQ(storedIds(), std::vector<std::string>{"ACH_X"});

    // Signed in again, so that the shutdown alone can explain why the next quest is not stored.
    gk::LocalPlayer::local().resetForTesting(gk::SignInSetting::SignedIn);
    service->shutdown();
    Quest late{"ACH_LATE"};
    completeQuest(&late);
    EXPECT_EQ(storedIds(), std::vector<std::string>{"ACH_X"});
}

// An achievement that cannot be stored in the writable folder is told to
// the player with the reason, on the main thread, once per run of failed
// writes; a report that only missed a signed-out player is not.
TEST_F(AchievementsTest, AnAchievementThatCannotBeStoredIsToldOncePerRun) {
    AlertController* alerts = AlertController::getInstance();
    // The alert controller is a singleton that the fixture does not reset, so an alert from an
    // earlier test could still be pending.
    alerts->clearPendingAlert();
    start();
    auto completeAndDeliver = [](const char* title) {
        Quest quest{title, 1};
        completeQuest(&quest);
        store().waitUntilIdle();
        // A failed write is told from the main thread, which here means the scheduler's next
        // update. It has to follow the wait, or the failure might not have been posted yet.
        engine::Director::getInstance()->getScheduler()->update(0.0f);
    };
    const engine::ValueMap told{{"type", engine::Value("notice")},
                                {"text_key", engine::Value("ACHIEVEMENTS_SAVE_FAILED_MESSAGE")},
                                {"text_detail", engine::Value(writable.path().string() + ": " + std::strerror(EIO))}};
    // From here a flush to disk fails with EIO, the same error whose text the expected alert
    // carries. The hook is shared by the whole process and stays until resetFileSystemCalls().
    fnd::fileSystemCalls().fsync = [](int) { errno = EIO; return -1; };

    // Comes first on purpose: the lost report must neither raise an alert nor count as the first
    // failure of a run, since ACH_A right after it still has to be told.
    gk::LocalPlayer::local().resetForTesting(gk::SignInSetting::SignedOut);
    completeAndDeliver("ACH_SIGNED_OUT");
    EXPECT_FALSE(alerts->hasPendingAlert()) << "a signed-out report is told as a failed write";
    gk::LocalPlayer::local().resetForTesting(gk::SignInSetting::SignedIn);

    completeAndDeliver("ACH_A");
    EXPECT_EQ(alerts->getPendingAlert(), told);
    // Cleared so that anything pending after ACH_B would have to be a second telling.
    alerts->clearPendingAlert();
    completeAndDeliver("ACH_B");
    EXPECT_FALSE(alerts->hasPendingAlert()) << "told again in the same run";

    // One successful write ends the run of failures. ACH_C is then the only id stored: the two
    // failed ones are not kept for a later write.
    fnd::resetFileSystemCalls();
    completeAndDeliver("ACH_C");
    EXPECT_EQ(storedIds(), std::vector<std::string>{"ACH_C"});
    fnd::fileSystemCalls().fsync = [](int) { errno = EIO; return -1; };
    completeAndDeliver("ACH_D");
    fnd::resetFileSystemCalls();
    EXPECT_EQ(alerts->getPendingAlert(), told) << "a new run of failures is not told";
    alerts->clearPendingAlert();
}

TEST_F(AchievementsTest, TheCacheLoadCallsBackAtThePollWithTheIdsInOrderOrWith9101) {
    ServiceAchievementsApple* service = start();
    service->unlockAchievement("first");
    service->unlockAchievement("second");
    // A repeated unlock must not list the id twice or move it: the expected order stays first,
    // second.
    service->unlockAchievement("first");
    store().waitUntilIdle();

    struct Case {
        int failures;
        int state;
        std::vector<std::string> ids;
    };
    // The failing load comes second, when the cache already holds two ids, so its empty list also
    // shows that a failure drops the earlier result.
    for (const Case& c : {Case{0, 0, {"first", "second"}}, Case{1, kGameCenterErrorLoad, {}}}) {
        SCOPED_TRACE(c.state);
        store().failNextOperations(c.failures);
        std::optional<int> state;
        ServiceRequest* request =
            service->updateAchievementsCache([&state](ServiceRequest* done) { state = done->getState(); });
        EXPECT_EQ(request->getName(), "cacheAchievements");
        // Taken now because the poll below removes the request from the service, after which the
        // pointer is not to be used.
        const int id = request->getId();
        store().waitUntilIdle();
        EXPECT_FALSE(state.has_value());  // only the poll calls back
        ServicesController::getInstance()->update(ServicesController::kPollInterval);
        EXPECT_EQ(state, c.state);
        EXPECT_FALSE(service->hasRequest(id));
        EXPECT_EQ(service->getCachedAchievements(), c.ids);
    }
}

// The cached ids travel as one text with a comma after each id. An item therefore exists only once
// its comma is read: "a,tail" gives just "a", "," gives one empty item, and an empty text gives
// none.
TEST(AchievementsSplitTest, EveryCommaEndsAnItem) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    for (const Case& c : {Case{"a,b,", {"a", "b"}}, Case{"a,,b,", {"a", "", "b"}}, Case{"", {}},
                          Case{"a,tail", {"a"}}, Case{",", {""}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ServiceAchievements::splitIdentifiers(c.text), c.items);
    }
}

// Signed in or not: a cancelled request leaves no platform record behind
// for the rest of the run.
TEST_F(AchievementsTest, DeletingAnIdRemovesEveryRequestOfItAndItsPlatformRecord) {
    for (gk::SignInSetting setting : {gk::SignInSetting::SignedIn, gk::SignInSetting::SignedOut}) {
        const bool signedIn = setting == gk::SignInSetting::SignedIn;
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        // Each pass needs a controller of its own, and the old services have to go before the
        // platform state under them is reset.
        ServicesController::destroyInstance();
        reset(setting);
        auto* service = new TwoRequestsService();
        engine::ValueMap none;
        ASSERT_TRUE(service->init(none));
        ServicesController::getInstance()->addService(service);
        ASSERT_EQ(service->isAvailable(), signedIn);
        int calls = 0;
        const int id = gkw_create_request_ach_update_cache();
        // A status of -1 means that the platform has no record of the id, so this proves there is
        // one to delete.
        ASSERT_NE(gkw_get_request_status(id), -1);
        service->addRequest(new ServiceRequest(id, "one", [&calls](ServiceRequest*) { ++calls; }));
        service->addRequest(new ServiceRequest(id, "two", [&calls](ServiceRequest*) { ++calls; }));
        // Has an id of its own and must survive the deletion.
        ServiceRequest* kept = service->updateAchievementsCache(nullptr);

        service->deleteRequest(id);
        EXPECT_FALSE(service->hasRequest(id));
        ASSERT_EQ(service->getRequests().size(), 1u);
        EXPECT_EQ(service->getRequests()[0], kept);
        EXPECT_EQ(gkw_get_request_status(id), -1);
        // Even after the load has had time to finish and a poll has run, neither deleted request
        // may call back.
        store().waitUntilIdle();
        ServicesController::getInstance()->update(ServicesController::kPollInterval);
        EXPECT_EQ(calls, 0);
    }
}

// A score goes to its leaderboard with context 0 for a signed-in player; a
// signed-out one reports nothing.
TEST_F(AchievementsTest, ASubmittedScoreIsReportedToItsLeaderboardOnlyWhenSignedIn) {
    for (gk::SignInSetting setting : {gk::SignInSetting::SignedIn, gk::SignInSetting::SignedOut}) {
        const bool signedIn = setting == gk::SignInSetting::SignedIn;
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        reset(setting);
        // Counted after the reset, so the check does not depend on whether a reset empties the
        // list.
        const size_t before = store().reportedScores().size();
        GameCenterW::shared()->submitScore(1250, "board_stars");
        store().waitUntilIdle();
        const std::vector<gk::Score> scores = store().reportedScores();
        // An assertion, since back() below must not be called on an empty list.
        ASSERT_EQ(scores.size(), before + (signedIn ? 1 : 0));
        if (!signedIn) continue;
        EXPECT_EQ(scores.back().leaderboardIdentifier, "board_stars");
        EXPECT_EQ(scores.back().value, 1250);
        EXPECT_EQ(scores.back().context, 0u);
    }
}

TEST_F(AchievementsTest, InitialiseAnswersAtOnceAndTheSignInViewKeepsGameCenterPresenting) {
    reset(gk::SignInSetting::SignInView);
    EXPECT_TRUE(gkw_initialize());
    // Status 0 is not signed in; it turns 1 only after the view is closed and the queue has run.
    EXPECT_EQ(gkw_get_status(), 0);
    EXPECT_EQ(gk::presentedViewController(), nullptr);
    EXPECT_FALSE(gkw_is_presenting_game_center());

    fnd::OperationQueue::mainQueue()->runPendingOperations();  // the sign-in starts
    fnd::OperationQueue::mainQueue()->runPendingOperations();  // the handler offers its view
    EXPECT_NE(std::dynamic_pointer_cast<gk::SignInViewController>(gk::presentedViewController()), nullptr);
    EXPECT_TRUE(gkw_is_presenting_game_center());

    // Signing in closes the view, but only a Game Center view's end clears
    // the flag.
    ASSERT_TRUE(gk::closePresentedViewController());
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    EXPECT_EQ(gkw_get_status(), 1);
    EXPECT_TRUE(gkw_is_presenting_game_center());
    gkw_show_achievements();
    auto view = std::dynamic_pointer_cast<gk::GameCenterViewController>(gk::presentedViewController());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewState, gk::GameCenterViewController::ViewState::Achievements);
    ASSERT_TRUE(gk::closePresentedViewController());
    EXPECT_EQ(gk::presentedViewController(), nullptr);
    EXPECT_FALSE(gkw_is_presenting_game_center());
}

TEST_F(AchievementsTest, APlayerAlreadySignedInIsOfferedNoViewAndNoHandlerIsInstalled) {
    EXPECT_TRUE(gkw_initialize());
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    // Pumped twice, as many steps as the sign-in view needs in the test above, so a view would
    // have had its chance to appear.
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    EXPECT_FALSE(gk::LocalPlayer::local().hasAuthenticateHandler());
    EXPECT_EQ(gk::presentedViewController(), nullptr);
    EXPECT_FALSE(gkw_is_presenting_game_center());
    EXPECT_EQ(gkw_get_status(), 1);
}

TEST_F(AchievementsTest, TheAccessPointFollowsTheMenusButNeverReadsAsVisibleOrFocused) {
    ServiceAchievementsApple* service = start();
    EXPECT_TRUE(service->supportsAccessPoint());
    service->showAccessPoint(3);
    const gk::AccessPoint& accessPoint = gk::AccessPoint::shared();
    EXPECT_TRUE(accessPoint.isActive());
    EXPECT_TRUE(accessPoint.isVisible());
    EXPECT_EQ(accessPoint.location(), gk::AccessPoint::Location::BottomTrailing);
    // The service answers false although the access point itself has just reported that it is
    // visible; the focus below reads false in the same way, even after being set.
    EXPECT_FALSE(service->isAccessPointVisible());
    const auto frame = accessPoint.frameInScreenCoordinates();
    const engine::Rect rect = service->getAccessPointFrame();
    EXPECT_EQ(rect.origin.x, frame.origin.x);
    EXPECT_EQ(rect.size.height, frame.size.height);

    service->setAccessPointFocus(true);
    EXPECT_FALSE(service->getAccessPointFocus());

    service->triggerAccessPoint();
    EXPECT_TRUE(service->isPresentingGameCenter());
    gk::AccessPoint::shared().closeGameCenter();
    EXPECT_FALSE(service->isPresentingGameCenter());
    service->hideAccessPoint();
    EXPECT_FALSE(accessPoint.isActive());
}

TEST_F(AchievementsTest, ReadingTheCacheWhileLoadsCompleteOnTheirThreadGetsWholeTexts) {
    for (int i = 0; i < 20; ++i) gkw_ach_unlock(("achievement_" + std::to_string(i)).c_str());
    store().waitUntilIdle();
    // The ids in the order of unlocking, each closed by a comma: "achievement_0,achievement_1,"
    // and so on up to "achievement_19,".
    const std::string full = [] {
        std::string text;
        for (int i = 0; i < 20; ++i) text += "achievement_" + std::to_string(i) + ",";
        return text;
    }();
    for (int round = 0; round < 20; ++round) {
        gkw_create_request_ach_update_cache();
        // Empty while the load runs, whole once it is done; never a torn text.
        for (int read = 0; read < 50; ++read) {
            // Read once into a string, so that both comparisons and the failure message look at
            // the same text while the load goes on.
            const std::string text = gkw_ach_get_cached();
            ASSERT_TRUE(text.empty() || text == full) << text;
        }
        store().waitUntilIdle();
        EXPECT_EQ(gkw_ach_get_cached(), full);
    }
}

}  // namespace
