/*
 * Covers signing in, presenting views and storing achievements. Sign-in answers and presentation
 * completions are queued on the main queue, so the tests run that queue by hand before they look
 * at results. The achievement store works asynchronously instead, and waitUntilIdle is the point
 * after which its callbacks have run. The local player, the presented view and the main queue are
 * shared by the whole process, which is why the fixture puts them back after every test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "system/foundation/OperationQueue.h"
#include "system/gamekit/AchievementStore.h"
#include "system/gamekit/LocalPlayer.h"
#include "system/gamekit/ViewController.h"
#include "system/uikit/HeadlessHost.h"
#include "tests/support/TempDir.h"

namespace {

// One call of the authenticate handler: the view it was offered, null if none, and the error code.
struct Answer {
    std::shared_ptr<gk::ViewController> view;
    gk::ErrorCode error;
};

class GameKitTest : public ::testing::Test {
protected:
    // Queued operations are dropped as well, since the handler set by signIn captures the fixture,
    // which is about to be destroyed.
    void TearDown() override {
        gk::LocalPlayer::local().resetForTesting(gk::SignInSetting::SignedIn);
        gk::dismissAllViewControllers();
        fnd::OperationQueue::mainQueue()->cancelAllOperations();
    }

    // Starts the sign-in and runs the main queue once; answers what the
    // handler received, in order.
    std::vector<Answer> signIn(gk::SignInSetting setting) {
        // The reset comes before the handler is installed, so the attempt that follows uses the
        // requested setting.
        gk::LocalPlayer::local().resetForTesting(setting);
        gk::LocalPlayer::local().setAuthenticateHandler(
            [this](std::shared_ptr<gk::ViewController> view, gk::Error error) {
                answers_.push_back({std::move(view), error.code});
            });
        fnd::OperationQueue::mainQueue()->runPendingOperations();
        // A copy of everything received so far. Answers that arrive later are found in answers_,
        // not in the returned vector.
        return answers_;
    }

    std::vector<Answer> answers_;
};

TEST_F(GameKitTest, TheSettingDecidesTheSignInAndAHeadlessRunIsNeverOfferedAView) {
    struct Case {
        gk::SignInSetting setting;
        bool headless;
        bool offersView;
        bool signedIn;
    };
    const Case cases[] = {{gk::SignInSetting::SignedIn, false, false, true},
                          {gk::SignInSetting::SignedOut, false, false, false},
                          {gk::SignInSetting::SignInView, false, true, false},
                          {gk::SignInSetting::SignInView, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.setting)) + (c.headless ? " headless" : ""));
        // The cases share one fixture, and without this the answers of earlier cases would be
        // counted again.
        answers_.clear();
        // Holds the headless host for one iteration at most; its destruction at the end of the
        // loop body keeps it out of the next case.
        std::optional<uik::HeadlessHost> host;
        if (c.headless) host.emplace();
        const std::vector<Answer> answers = signIn(c.setting);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].view != nullptr, c.offersView);
        EXPECT_EQ(gk::LocalPlayer::local().isAuthenticated(), c.signedIn);
        const bool failed = answers[0].error == gk::ErrorCode::NotAuthenticated;
        // The NotAuthenticated error belongs to the cases that end with neither a player nor a
        // view: the signed-out setting, and the sign-in view withheld from a headless run.
        EXPECT_EQ(failed, !c.signedIn && !c.offersView);
    }
}

TEST_F(GameKitTest, ClosingTheSignInViewSignsThePlayerInAndTellsTheHandlerAgain) {
    const std::vector<Answer> offered = signIn(gk::SignInSetting::SignInView);
    ASSERT_EQ(offered.size(), 1u);
    gk::presentViewController(offered[0].view, true, nullptr);
    EXPECT_EQ(gk::presentedViewController(), offered[0].view);

    // Closing the view completes the sign-in at once, but the handler hears of it when the main
    // queue runs, so the second answer is checked after that.
    ASSERT_TRUE(gk::closePresentedViewController());
    EXPECT_EQ(gk::presentedViewController(), nullptr);
    EXPECT_TRUE(gk::LocalPlayer::local().isAuthenticated());
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(answers_[1].view, nullptr);
    EXPECT_EQ(answers_[1].error, gk::ErrorCode::None);
    // With no view left on screen there is nothing to close, and the call says so.
    EXPECT_FALSE(gk::closePresentedViewController());
}

// Counts the finish messages and dismisses the view itself, as closing a Game Center view merely
// notifies the delegate.
class ClosingDelegate : public gk::GameCenterControllerDelegate {
public:
    void gameCenterViewControllerDidFinish(gk::GameCenterViewController& controller) override {
        ++finished;
        gk::dismissViewController(controller);
    }
    int finished = 0;
};

TEST_F(GameKitTest, AGameCenterViewStaysUpUntilItsDelegateDismissesIt) {
    ClosingDelegate delegate;
    bool shown = false;
    auto view = std::make_shared<gk::GameCenterViewController>(
        gk::GameCenterViewController::ViewState::Achievements, &delegate);
    // The completion refers to a local variable, so the queue has to run before the test returns.
    gk::presentViewController(view, true, [&shown] { shown = true; });
    EXPECT_FALSE(shown);  // the completion waits for the main queue
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    EXPECT_TRUE(shown);
    ASSERT_TRUE(gk::closePresentedViewController());
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(gk::presentedViewController(), nullptr);

    // Without a delegate nobody takes it down.
    auto orphan = std::make_shared<gk::GameCenterViewController>(
        gk::GameCenterViewController::ViewState::Leaderboards, nullptr);
    gk::presentViewController(orphan, false, nullptr);
    // True means a presented view was there to receive the request, not that it went away: the
    // orphan is still presented afterwards.
    EXPECT_TRUE(gk::closePresentedViewController());
    EXPECT_EQ(gk::presentedViewController(), orphan);
}

std::vector<std::string> ids(const std::vector<gk::Achievement>& achievements) {
    std::vector<std::string> result;
    for (const auto& achievement : achievements) result.push_back(achievement.identifier);
    return result;
}

// Runs one operation and waits for its completion.
gk::ErrorCode reportAndWait(gk::AchievementStore& store, std::vector<gk::Achievement> achievements) {
    std::optional<gk::ErrorCode> code;
    // The callback writes to a local by reference, so the wait below must finish before this
    // function returns.
    store.report(std::move(achievements), [&code](gk::Error error) { code = error.code; });
    store.waitUntilIdle();
    return code.value_or(gk::ErrorCode::None);
}

TEST_F(GameKitTest, ReportsKeepTheOrderOfFirstReportAndNeverLowerAPercent) {
    test::TempDir dir;
    // The sub directory is not created here; the first report has to make it.
    gk::AchievementStore store(dir.str() + "sub/achievements.json");
    EXPECT_EQ(reportAndWait(store, {{"b", 50}, {"a", 100}}), gk::ErrorCode::None);
    // Index 0 is "b", the first identifier reported. Its date is kept for comparison with the
    // second report.
    const double firstDate = store.storedAchievements()[0].lastReportedDate;
    EXPECT_GT(firstDate, 0);
    // Puts a measurable gap between the two reports, so that the second date can be strictly
    // later.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Reporting "b" again at 20 keeps the stored 50 and its place at the front but renews its
    // date; "c" is new and goes to the end.
    EXPECT_EQ(reportAndWait(store, {{"c", 10}, {"b", 20}}), gk::ErrorCode::None);

    // A second store on the same path shows that the merged list was written to the file.
    const auto stored = gk::AchievementStore(store.storePath()).storedAchievements();
    ASSERT_EQ(ids(stored), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(stored[0].percentComplete, 50);
    EXPECT_GT(stored[0].lastReportedDate, firstDate);
    EXPECT_EQ(stored[1].percentComplete, 100);

    std::vector<gk::Achievement> loaded;
    store.load([&loaded](std::vector<gk::Achievement> achievements, gk::Error) { loaded = std::move(achievements); });
    store.waitUntilIdle();
    EXPECT_EQ(ids(loaded), (std::vector<std::string>{"b", "a", "c"}));

    store.reset(nullptr);
    store.waitUntilIdle();
    EXPECT_TRUE(store.storedAchievements().empty());
}

TEST_F(GameKitTest, FailuresLeaveTheStoreAsItWas) {
    test::TempDir dir;
    gk::AchievementStore store(dir.str() + "achievements.json");
    ASSERT_EQ(reportAndWait(store, {{"kept", 100}}), gk::ErrorCode::None);

    // The two failures are used up by the next report and the load after it.
    store.failNextOperations(2);
    EXPECT_EQ(reportAndWait(store, {{"lost", 100}}), gk::ErrorCode::CommunicationsFailure);
    std::optional<gk::ErrorCode> loadError;
    // Starts with an entry in it, so an empty vector afterwards proves that the failing load
    // handed over an empty list.
    std::vector<gk::Achievement> loaded{{"stale"}};
    store.load([&](std::vector<gk::Achievement> achievements, gk::Error error) {
        loaded = std::move(achievements);
        loadError = error.code;
    });
    store.waitUntilIdle();
    EXPECT_EQ(loadError, gk::ErrorCode::CommunicationsFailure);
    EXPECT_TRUE(loaded.empty());

    // A player who is signed out when reporting reaches nothing, even if the
    // sign-in ends before the report runs.
    gk::LocalPlayer::local().resetForTesting(gk::SignInSetting::SignedOut);
    // The delay leaves time for the sign-in below to finish before the report is carried out. The
    // NotAuthenticated result then shows that the player's state was taken when report was called.
    store.setLatency(std::chrono::milliseconds(20));
    std::optional<gk::ErrorCode> code;
    store.report({{"signed_out", 100}}, [&code](gk::Error error) { code = error.code; });
    gk::LocalPlayer::local().finishSignIn(true);
    store.waitUntilIdle();
    EXPECT_EQ(code, gk::ErrorCode::NotAuthenticated);
    // Neither the failed report nor the signed-out one left an entry behind.
    EXPECT_EQ(ids(store.storedAchievements()), std::vector<std::string>{"kept"});
}

TEST_F(GameKitTest, ADamagedStoreReadsAsNoneAndTheNextReportReplacesIt) {
    test::TempDir dir;
    // Three kinds of damage: text that does not parse, an object where a list is expected, and a
    // list holding an entry without an identifier and a bare number.
    for (const char* damaged : {"{broken", "{\"identifier\":\"x\"}", "[{\"percent_complete\":5}, 3]"}) {
        SCOPED_TRACE(damaged);
        // Each round writes the damaged text over the same file, replacing the good store that the
        // previous round left.
        gk::AchievementStore store(dir.write("achievements.json", damaged));
        EXPECT_TRUE(store.storedAchievements().empty());
        EXPECT_EQ(reportAndWait(store, {{"fresh", 100}}), gk::ErrorCode::None);
        EXPECT_EQ(ids(store.storedAchievements()), std::vector<std::string>{"fresh"});
    }
}

}  // namespace
