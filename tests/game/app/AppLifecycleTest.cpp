/*
 * Launches the game once on a headless host and checks how it reacts to resizing, background and
 * foreground, quitting, links, ad callbacks and due reminders. Tests hand events to the host or
 * call the controller and the bridges, run some turns of the host's loop, then look at the
 * singletons, the recorded events and the written files. Several checks come before a turn and
 * again after it, to tell what happens inside a call from what waits for the next frame. The
 * fixture's tests share the launch and the singletons, so they put back settings that a later one
 * would trip over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessLaunch.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "game/app/AdsSystemIOS.h"
#include "game/app/AppController.h"
#include "game/app/AppDelegate.h"
#include "game/app/RestoreContent.h"
#include "game/meta/Bridges.h"
#include "game/meta/GameNotifications.h"
#include "game/save/GameSave.h"
#include "game/screens/frontend/MainMenu.h"
#include "game/services/platform/NotificationManager.h"
#include "game/sound/GVGameSoundEngine.h"
#include "system/foundation/Bundle.h"
#include "system/uikit/Application.h"
#include "system/uikit/HeadlessHost.h"
#include "system/uikit/NotificationCenter.h"
#include "system/usernotifications/NotificationCenter.h"
#include "tests/support/TempDir.h"

namespace {

// Counts the custom events of the given names, in the order they come.
class EventLog {
public:
    // Each listener holds `this` and its own copy of the name, so a log must stay at one address
    // while it listens.
    explicit EventLog(const std::vector<std::string>& names) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (const std::string& name : names) {
            listeners_.push_back(dispatcher->addCustomEventListener(
                name, [this, name](engine::EventCustom*) { events.push_back(name); }));
        }
    }
    // The dispatcher belongs to the Director, which outlives the log; a listener left there would
    // write into a destroyed vector.
    ~EventLog() {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (auto* listener : listeners_) dispatcher->removeEventListener(listener);
    }
    // Tests clear this between steps to compare one step's events by themselves.
    std::vector<std::string> events;

private:
    std::vector<engine::EventListenerCustom*> listeners_;
};

// One headless launch of the game on a wide phone-shaped screen, shared by
// the tests: the engine's Director lives as long as the process.
class AppLifecycleTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The bundle folder starts without an
    // Info.plist, which the version check in the bridges test relies on.
    static void SetUpTestSuite() {
        bundle_ = new test::TempDir();
        uik::HostDescription description;
        description.screenBounds = uik::CGRectMake(0, 0, 2532, 1170);
        launch_.start(bundle_->str(), description);
        // What the launch chose, before a later case's window resize or
        // return to the foreground refits the view.
        if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
            launchPolicy_ = view->getResolutionPolicy();
            launchDesignWidth_ = view->getDesignResolutionSize().width;
        }
    }
    static void TearDownTestSuite() {
        // The launch ends before the bundle folder it was started with is deleted.
        launch_.end(1);
        delete bundle_;
    }

    static inline test::HeadlessLaunch launch_;
    static inline test::TempDir* bundle_ = nullptr;
    // Without a view these two keep their starting values, which the launch test's expectations
    // then reject.
    static inline engine::GLView::ResolutionPolicy launchPolicy_ = engine::GLView::ResolutionPolicy::UNKNOWN;
    static inline float launchDesignWidth_ = 0.0f;
};

TEST_F(AppLifecycleTest, LaunchBringsTheSingletonsUpInOrderAndRunsTheTitleScreen) {
    // The whole trace is compared, so an extra, missing or swapped step fails as well.
    const std::vector<std::string> expected = {
        "GVPlatform",         "GameSave",           "GLView",          "Director",
        "DesignResolution",   "GVAssetGroups",      "GVGameSoundEngine", "GVFocusController",
        "ServicesController", "NotificationManager", "GameRewards",     "GVUserAgeGate",
        "Random",             "LoadingAssets",      "SplashAssets",    "MainMenuAssets",
        "FirstScene",
    };
    EXPECT_EQ(launch_.application->getLaunchTrace(), expected);
    EXPECT_FALSE(launch_.application->didShowSplash());
    ASSERT_TRUE(launch_.controller->hasView());
    // Fixed width keeps the 1068 points across and fits the height to the
    // screen's shape.
    EXPECT_EQ(launchPolicy_, engine::GLView::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(launchDesignWidth_, 1068.0f);
    // Two pixels a point also on a bundle without the sprite folder.
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 2.0f);
    launch_.host->runTurns(1);
    // The cast gives null both for a scene of another type and for no running scene.
    EXPECT_NE(dynamic_cast<MainMenu*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(AppLifecycleTest, AResizedWindowTellsTheApplicationItsViewsNewSizeInPixels) {
    const double scale = uik::Screen::mainScreen().scale();
    // The event carries the size in points and the application answers in pixels: at a scale of 2,
    // 1200 x 800 is expected as 2400 x 1600.
    launch_.host->handle(uik::event::Resize{uik::CGSize{1200, 800}});
    launch_.host->runTurns(1);
    EXPECT_EQ(launch_.application->getScreenWidth(), static_cast<int>(scale * 1200));
    EXPECT_EQ(launch_.application->getScreenHeight(), static_cast<int>(scale * 800));
    // Goes back to the launch's size, since later tests run in the same window.
    launch_.host->handle(uik::event::Resize{uik::CGSize{2532, 1170}});
    launch_.host->runTurns(1);
    EXPECT_EQ(launch_.application->getScreenWidth(), static_cast<int>(scale * 2532));
}

TEST(AppDelegateTest, DesignResolutionIs1068By600ForEveryShapeOfScreen) {
    struct Case {
        float width, height;
        int policy;
    };
    // The nearly square 1024 x 1000 (ratio 1.02) expects another policy than 1024 x 768 (1.33) and
    // the wider shapes; the design size stays the same for all four.
    for (const Case& c : {Case{1024, 1000, 2}, Case{2532, 1170, 4}, Case{1024, 768, 4},
                          Case{1068, 600, 4}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto design = AppDelegate::designResolutionFor(c.width, c.height);
        EXPECT_EQ(design.width, 1068.0f);
        EXPECT_EQ(design.height, 600.0f);
        EXPECT_EQ(design.policy, c.policy);
    }
}

TEST(AppDelegateTest, OnlyTheSkipKeysPresenceAndTheDisplayDecideTheSplash) {
    // The variable may already be set in the environment the tests are run from.
    unsetenv("SKIP_SPLASH");
    EXPECT_TRUE(AppDelegate::wantsSplash(false));
    EXPECT_FALSE(AppDelegate::wantsSplash(true));
    setenv("SKIP_SPLASH", "", 1);
    // The argument is false as in the first check, so the variable alone changes the answer.
    EXPECT_FALSE(AppDelegate::wantsSplash(false));
    unsetenv("SKIP_SPLASH");
}

TEST_F(AppLifecycleTest, BackgroundStopsAndSavesForegroundRestartsAndTellsOnceNextFrame) {
    engine::Director* director = engine::Director::getInstance();
    // These turns run before the log exists, so events they send are not counted.
    launch_.host->runTurns(2);
    GameSave* save = GameSave::getInstance();
    // Raised by hand, so that finding it lowered shows that going to the background dealt with the
    // save.
    save->setSavePending(true);
    EventLog log({"vl_entered_foregruound", "ui_refresh_alerts"});

    launch_.host->post(uik::event::EnterBackground{});
    // Handles the posted event without running a turn, which lets the checks below see the state
    // before the next frame.
    launch_.host->processEvents();
    EXPECT_FALSE(director->isValid());
    EXPECT_FALSE(save->isSavePending());
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(launch_.writable->str() + "slot_1.plist"));

    launch_.host->post(uik::event::EnterForeground{});
    launch_.host->processEvents();
    EXPECT_TRUE(director->isValid());
    EXPECT_TRUE(log.events.empty());
    launch_.host->runTurns(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"vl_entered_foregruound", "ui_refresh_alerts"}));
    // Further turns show that the two events are not sent again.
    launch_.host->runTurns(3);
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(AppLifecycleTest, QuittingWritesAPendingSaveAndLinksWaitForTheTitleScreen) {
    GameSave* save = GameSave::getInstance();
    save->setSavePending(true);
    // Called directly, so the shared launch goes on for the tests after this one.
    launch_.controller->willTerminate();
    EXPECT_FALSE(save->isSavePending());

    const std::string link = "velmora://CODE?token=T";
    EXPECT_TRUE(launch_.controller->openURL(nullptr));
    // The platform's way in: the link reaches the restore client, which
    // waits for the title screen.
    EXPECT_TRUE(uik::Application::sharedApplication().openIncomingURL(link));
    EXPECT_EQ(RestoreContent::getInstance()->getPendingLink(), link);
    // Drops the waiting link, which would otherwise stay with the singleton for later tests.
    RestoreContent::getInstance()->reset();
}

TEST_F(AppLifecycleTest, AdCallbacksFromAnotherThreadPostOnTheMainThreadNextFrame) {
    struct Case {
        const char* name;
        bool musicOptionMuted;
        bool watchedToTheEnd;
    };
    // A closed video earns its reward whether or not it played to its end;
    // the music is switched only for a player who wants music.
    const Case cases[] = {
        {"music off, watched", true, true},
        {"music off, closed early", true, false},
        {"music on, closed early", false, false},
    };
    GVGameSoundEngine* sound = GVGameSoundEngine::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log({"vl_ad_closed", "vl_ad_reward", "vl_ad_error"});
        GameSave::getInstance()->setMusicMuted(c.musicOptionMuted);
        // Read after the option is set, as the state the engine has before the video opens.
        const bool engineMuted = sound->isMusicMuted();
        // With the option muted, the engine's state must stay as it was. With music wanted, it
        // must be flipped after the closed video: an engine that was playing (false) is expected
        // muted (true), and back at false after the failed video further down.
        const bool afterReaction = c.musicOptionMuted ? engineMuted : !engineMuted;
        AdsSystemIOS ads;
        std::thread callbacks([&ads, &c] {
            ads.rewardedVideoDidOpen();
            if (c.watchedToTheEnd) ads.rewardedVideoDidEnd();
            ads.rewardedVideoDidClose();
        });
        // Joined before the log is read, so the two threads never touch it together; it must still
        // be empty, as the callbacks may not send events from their own thread.
        callbacks.join();
        EXPECT_TRUE(log.events.empty());
        launch_.host->runTurns(1);
        // Both events are due in this order in all three cases, with or without the end callback.
        EXPECT_EQ(log.events, (std::vector<std::string>{"vl_ad_closed", "vl_ad_reward"}));
        EXPECT_EQ(sound->isMusicMuted(), afterReaction);

        // Leaves the error's event alone in the next comparison.
        log.events.clear();
        ads.rewardedVideoDidFailToShowWithError("no fill");
        launch_.host->runTurns(1);
        EXPECT_EQ(log.events, (std::vector<std::string>{"vl_ad_error"}));
        EXPECT_EQ(sound->isMusicMuted(), engineMuted);  // switched back, or never touched
        EXPECT_TRUE(ads.didReceiveOfferwallCredits(nullptr));
    }
    GameSave::getInstance()->setMusicMuted(false);
}

// A reminder that falls due while the game runs reaches the application
// delegate from the run loop, once, and leaves the pending list; one that
// falls due while the game is away waits for its return.
TEST_F(AppLifecycleTest, AReminderDueWhileTheGameRunsReachesItsDelegateOnce) {
    // The cases share one launch: one that sent the game to the background
    // left the game's own reminders pending.
    NotificationManager::cancelAllNotifications();
    uik::NotificationCenter& center = uik::NotificationCenter::defaultCenter();
    // Its address serves as the key for adding and removing the observer; the value is not used.
    const int observer = 0;
    std::vector<std::string> delivered;
    const void* from = nullptr;
    // Let go on every way out, a failed assertion's too: left behind, it
    // would write a later case's notices into this one's finished frame.
    struct Unobserve {
        uik::NotificationCenter& center;
        const void* key;
        ~Unobserve() { center.removeObserver(key); }
    } unobserve{center, &observer};
    center.addObserver(&observer, "kcloudkitDidReceiveLocalNotification", [&](const uik::Notification& notice) {
        from = notice.object;
        const auto& info = notice.userInfo.dictionaryValue();
        // One string holds all three fields, so a single comparison covers identifier, title and
        // body.
        delivered.push_back(info.at("identifier").stringValue() + "|" + info.at("title").stringValue() + "|" +
                            info.at("body").stringValue());
    });
    const double now = static_cast<double>(std::time(nullptr));
    // Files a reminder as though the clock stood at `at`, then hands the clock back. An interval
    // of 60 filed at an hour ago falls due at now - 3540, already past by the real clock, so no
    // test has to wait for it.
    const auto scheduleAsIfAt = [](double at, const char* identifier, double seconds) {
        NotificationManager::setClockForTesting([at] { return at; });
        NotificationManager::scheduleNotificationWithInterval(identifier, "Title", "Body", seconds);
        NotificationManager::setClockForTesting(nullptr);
    };
    scheduleAsIfAt(now - 3600, "due", 60);
    scheduleAsIfAt(now, "later", 3600);
    EXPECT_TRUE(delivered.empty());  // not inside the call that filed it
    // The second turn gives a repeated delivery the chance to show up as a second entry.
    launch_.host->runTurns(2);
    EXPECT_EQ(delivered, (std::vector<std::string>{"due|Title|Body"}));
    EXPECT_EQ(from, launch_.controller);
    // A separate store opened on the file shows what was written there, not what the game holds in
    // memory.
    const un::NotificationCenter store(launch_.writable->str() + "notifications.json");
    // Has to stop the test on failure, since the next line indexes the first request.
    ASSERT_EQ(store.pendingRequests().size(), 1u);
    EXPECT_EQ(store.pendingRequests()[0].identifier, "later");

    launch_.host->post(uik::event::EnterBackground{});
    launch_.host->processEvents();
    // Already due when filed, but the game is in the background: the turn below must deliver
    // nothing, and the return to the foreground must bring it.
    scheduleAsIfAt(now - 3600, "away", 60);
    launch_.host->runTurns(1);
    EXPECT_EQ(delivered.size(), 1u);
    launch_.host->post(uik::event::EnterForeground{});
    launch_.host->runTurns(2);
    EXPECT_EQ(delivered.back(), "away|Title|Body");
    EXPECT_EQ(delivered.size(), 2u);

    // "later" is still pending here, and going to the background may have filed the game's own
    // reminders.
    NotificationManager::cancelAllNotifications();
}

TEST_F(AppLifecycleTest, BridgesAnswerWithoutAServiceBehindThem) {
    EXPECT_EQ(BridgeAnalytics::getInstance()->getEventName(), "not_event");
    EXPECT_EQ(BridgeAnalytics::getInstance()->getEventValue(), "");
    EXPECT_TRUE(BridgeGate::getInstance()->isReady());

    EventLog log({"vl_user_completed_review_flow_success"});
    BridgeNative::getInstance()->requestReviewFlow();
    // No turn is run in between, so the event has to come from inside the call.
    EXPECT_EQ(log.events.size(), 1u);

    // Local pushes are off without notification settings: no hook runs.
    const engine::ValueMap settings = GameNotifications::getInstance()->getSettings();
    GameNotifications::getInstance()->setSettings({});
    // Starts the count at zero, so a hook run by the next call would show.
    BridgeNative::getInstance()->clearNativeRecord();
    BridgeNative::getInstance()->scheduleNotification(LocalNotification{"text", "title", 1, 0, 1000});
    EXPECT_EQ(BridgeNative::getInstance()->getNativeScheduleCount(), 0);
    GameNotifications::getInstance()->setSettings(settings);

    char* none = getBundleVersionString();
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none, "");
    // The string is the caller's to release, with `free` and not `delete`.
    std::free(none);
    // Written after the launch and after the first call, so the second call passes by reading the
    // bundle anew and not by returning an earlier answer.
    bundle_->write("Info.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>CFBundleVersion</key><string>412</string></dict></plist>\n");
    char* version = getBundleVersionString();
    EXPECT_STREQ(version, "412");
    std::free(version);
}

}  // namespace
