// The reminders: those left with the platform when the game goes to the
// background, and the progress reminder the map hands to the native bridge.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "engine/base/Value.h"
#include "game/meta/Bridges.h"
#include "game/meta/GameCampaign.h"
#include "game/meta/GameCurrencies.h"
#include "game/meta/GameNotifications.h"
#include "game/meta/MetaSettings.h"
#include "game/services/platform/NotificationManager.h"
#include "game/uikit/GVUtils.h"
#include "system/usernotifications/NotificationCenter.h"
#include "tests/support/FixedTimeZone.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// This moment falls in March 2030, so the 2025 and 2026 dates given to reminders below already lie
// in the past for the scheduler, and the test still expects them to be listed.
constexpr double kNow = 1'900'000'000.0;

// The arcade reminders sit under their own key with their own switch, apart from the progress
// reminders that progressSettings builds, so one kind can be tested without touching the other.
ValueMap background(bool enabled, ValueVector entries) {
    return {{"arcade_local_push_settings",
             Value(ValueMap{{"local_push_enabled", Value(enabled)}, {"push_message_configurations", Value(entries)}})}};
}

// The caller's map brings only the timing keys. The texts derive from the identifier, so "hour"
// gives "T_hour" and "B_hour" and a mixed-up entry shows in its title.
Value backgroundEntry(const std::string& identifier, ValueMap when) {
    when["identifier"] = Value(identifier);
    when["title"] = Value("T_" + identifier);
    when["body"] = Value("B_" + identifier);
    return Value(when);
}

// A complete progress configuration.
Value progress(int type, int priority, int minCooldown, ValueMap extra = {}) {
    // The fixed keys are written after the caller's extras and win over them, so extras are only
    // good for further conditions such as energy_threshold.
    extra["type"] = Value(type);
    extra["priority"] = Value(priority);
    extra["min_cooldown"] = Value(minCooldown);
    // With a single option in each list, whichever way a text is picked, the result is known: type
    // 6 has to arrive as "TITLE_6".
    extra["title_options"] = Value(ValueVector{Value("TITLE_" + std::to_string(type))});
    extra["text_options"] = Value(ValueVector{Value("TEXT_" + std::to_string(type))});
    return Value(extra);
}

// The switch is on for each list built here; a test that wants it off has to change the flag
// inside the returned map.
ValueMap progressSettings(ValueVector configurations) {
    return {{"local_push_settings", Value(ValueMap{{"local_push_enabled", Value(true)},
                                                   {"push_message_configurations", Value(configurations)}})}};
}

// Notifications, bridge and currencies are process-wide instances, so what one test sets is still
// there for the next. SetUp and TearDown therefore both clear the bridge's record, and TearDown
// empties the settings and gives the clock back.
class GameNotificationsTest : public test::SaveTest {
protected:
    void SetUp() override {
        test::SaveTest::SetUp();
        NotificationManager::setClockForTesting([] { return kNow; });
        bridge->clearNativeRecord();
        // These two numbers decide the energy reminder's delay: from 10 energy, the ten missing
        // points at 600 seconds each take 6,000 seconds.
        GameCurrencies::getInstance()->setSettings(
            {{"currency", Value(ValueMap{{"max_energy", Value(20)}, {"energy_seconds_update", Value(600)}})}});
    }
    void TearDown() override {
        notifications->setSettings({});
        bridge->clearNativeRecord();
        GameCurrencies::getInstance()->setSettings({});
        NotificationManager::setClockForTesting(nullptr);
        test::SaveTest::TearDown();
    }
    std::vector<un::NotificationRequest> pending() const {
        // A fresh center is built on the stored file at each call, so the tests see what was
        // written to disk and not what the manager holds in memory. Call it again after each
        // scheduling.
        return un::NotificationCenter(writable.str() + "notifications.json").pendingRequests();
    }
    // The types handed to the bridge, in order.
    std::vector<int> handedTypes() const {
        std::vector<int> types;
        for (const LocalNotification& n : bridge->getNativeScheduled()) types.push_back(n.type);
        return types;
    }

    GameNotifications* notifications = GameNotifications::getInstance();
    BridgeNative* bridge = BridgeNative::getInstance();
};

TEST_F(GameNotificationsTest, BackgroundRemindersFireAfterTheirIntervalOrAtTheirLocalDate) {
    // A zone with summer time: a summer date keeps its hour.
    test::FixedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Left pending on purpose: if scheduling did not cancel first, the count below would be four
    // instead of three.
    NotificationManager::scheduleNotificationWithInterval("old", "t", "b", 60);
    // The "hour" entry carries both an interval and a date, and the interval has to win. The other
    // two have only a date.
    notifications->setSettings(background(
        true, {backgroundEntry("hour", {{"interval_seconds", Value(3600)}, {"date", Value("2030-01-01_00:00:00")}}),
               backgroundEntry("eve", {{"date", Value("2025-12-24_18:00:00")}}),
               backgroundEntry("summer", {{"date", Value("2026-07-01_18:00:00")}})}));
    notifications->scheduleBackgroundNotifications();
    const auto requests = pending();
    ASSERT_EQ(requests.size(), 3u) << "the earlier reminder was cancelled";
    EXPECT_EQ(requests[0].identifier, "hour");
    EXPECT_EQ(requests[0].title, "T_hour");
    // The interval is stored as a calendar moment, counted from the fixed clock. The expected
    // value is converted in the same zone, so the zone object must stay alive until the checks are
    // done.
    EXPECT_EQ(requests[0].trigger.dateComponents, un::DateComponents::fromEpoch(kNow + 3600));
    EXPECT_EQ(requests[1].identifier, "eve");
    EXPECT_EQ(requests[1].trigger.dateComponents, (un::DateComponents{2025, 12, 24, 18, 0, 0}));
    // Reading 18:00 with the winter offset would turn it into 19:00 summer time, which is the slip
    // this entry would reveal.
    EXPECT_EQ(requests[2].trigger.dateComponents, (un::DateComponents{2026, 7, 1, 18, 0, 0}));
}

TEST_F(GameNotificationsTest, TheDebugListIsScheduledOnlyWhenAskedFor) {
    ValueMap settings = background(true, {backgroundEntry("release", {{"interval_seconds", Value(60)}})});
    // The debug list has the same shape under another key, so the inner map is lifted out of a
    // temporary background() result.
    settings["arcade_local_push_settings_debug"] =
        background(true, {backgroundEntry("debug", {{"interval_seconds", Value(5)}})})["arcade_local_push_settings"];
    notifications->setSettings(settings);
    // The argument picks the debug list; the release entry must stay out, hence the count of one.
    notifications->scheduleArcadeNotifications(true);
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].identifier, "debug");
    // The second scheduling replaces the first: still one reminder, now the release one, because
    // the pending debug reminder is cancelled before the new list is added.
    notifications->scheduleBackgroundNotifications();
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].identifier, "release");
}

// Cancelling has to come before the enabled check. A return taken first would leave "old" pending
// after the player's reminders were switched off.
TEST_F(GameNotificationsTest, DisabledBackgroundRemindersCancelEveryPendingOneAndScheduleNone) {
    NotificationManager::scheduleNotificationWithInterval("old", "t", "b", 60);
    notifications->setSettings(background(false, {backgroundEntry("hour", {{"interval_seconds", Value(3600)}})}));
    notifications->scheduleBackgroundNotifications();
    EXPECT_TRUE(pending().empty());
}

TEST_F(GameNotificationsTest, TheProgressReminderOfHighestPriorityReachesTheBridge) {
    // The highest priority stands in the middle, so neither keeping the first entry nor keeping
    // the last would pass. The differing cooldowns show that the delay comes from the winner too.
    notifications->setSettings(progressSettings({progress(6, 5, 100), progress(6, 8, 200), progress(6, 3, 300)}));
    notifications->scheduleLocalNotifications();
    ASSERT_EQ(bridge->getNativeScheduled().size(), 1u);
    EXPECT_EQ(bridge->getNativeScheduled()[0].priority, 8);
    // Cooldowns are given in seconds and the bridge gets milliseconds: 200 becomes 200,000.
    EXPECT_EQ(bridge->getNativeScheduled()[0].delay, 200'000);
    EXPECT_EQ(bridge->getNativeScheduled()[0].title, "TITLE_6");
    // Slots are cancelled whether or not a reminder goes into them: one scheduling call clears
    // eight and fills one. The count starts from zero because SetUp cleared the record.
    EXPECT_EQ(bridge->getCancelledSlots().size(), 8u);
}

// Each of three equal priorities replaces the best so far on a draw above
// one half: the last wins half the time, the first two a quarter each.
TEST_F(GameNotificationsTest, EqualPrioritiesAreDrawnAtRandomTheLastMostOften) {
    // A fixed seed makes the 400 draws the same on each run, so the bounds below cannot fail by
    // chance now and then.
    GVUtils::seedRandom(7);
    notifications->setSettings(progressSettings({progress(6, 5, 1), progress(8, 5, 1), progress(9, 5, 1)}));
    std::map<int, int> wins;
    for (int i = 0; i < 400; ++i) {
        // Without this the record would grow with each round, the size check would fail on the
        // second one, and index 0 would keep showing the first winner.
        bridge->clearNativeRecord();
        notifications->scheduleLocalNotifications();
        ASSERT_EQ(bridge->getNativeScheduled().size(), 1u);
        ++wins[bridge->getNativeScheduled()[0].type];
    }
    // Of 400 rounds about 100, 100 and 200 are expected. The bounds of 60 wins and a lead of 50
    // leave room for the spread of the draws while still telling a quarter from a half.
    EXPECT_GT(wins[6], 60);
    EXPECT_GT(wins[8], 60);
    EXPECT_GT(wins[9], wins[6] + 50);
    EXPECT_GT(wins[9], wins[8] + 50);
}

TEST_F(GameNotificationsTest, EachTypeHasItsConditionAndDelay) {
    // Two stages are on record, which is short of the four that the daily gifts row needs, so type
    // 2 is held back there.
    GameCampaign::getInstance()->load(
        {{"levels", Value(ValueVector{Value(test::level("wasteland", 1, 3)), Value(test::level("wasteland", 2, 1))})}});
    struct Case {
        const char* name;
        ValueVector configurations;
        // Energy decides both condition and delay of type 1. With a threshold of 10, 11 points
        // hold it back and 10 let it go, 6,000,000 ms ahead. At 20 of 20 nothing is left to
        // refill, so the 60-second cooldown serves as the floor and gives 60,000 ms.
        int energy;
        // An empty list means that nothing may reach the bridge, and wantDelay is then not looked
        // at. In the row with the incomplete entry even type 5 must stay out, although it is
        // otherwise sent whatever wins.
        std::vector<int> wantTypes;
        int wantDelay;  // of the last one handed over
    } cases[] = {
        {"energy above the threshold", {progress(1, 5, 60, {{"energy_threshold", Value(10)}})}, 11, {}, 0},
        {"energy at the threshold", {progress(1, 5, 60, {{"energy_threshold", Value(10)}})}, 10, {1}, 6'000'000},
        {"full energy waits the least delay", {progress(1, 5, 60)}, 20, {1}, 60'000},
        {"the free chest untaken", {progress(0, 5, 90)}, 0, {0}, 90'000},
        {"daily gifts need four stages", {progress(2, 5, 90)}, 0, {}, 0},
        {"types 3 and 7 never", {progress(3, 5, 90), progress(7, 5, 90)}, 0, {}, 0},
        {"an incomplete first entry stops the walk",
         {Value(ValueMap{{"type", Value(6)}, {"min_cooldown", Value(5)}}), progress(5, 9, 10), progress(6, 5, 10)},
         0, {}, 0},
        {"type 5 goes out whatever wins", {progress(5, 1, 10), progress(6, 9, 20)}, 0, {5, 6}, 20'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge->clearNativeRecord();
        // Energy must be loaded before scheduling, since the delay is worked out from the balance
        // at that moment.
        GameCurrencies::getInstance()->load({{"energy", Value(c.energy)}});
        notifications->setSettings(progressSettings(c.configurations));
        notifications->scheduleLocalNotifications();
        EXPECT_EQ(handedTypes(), c.wantTypes);
        if (!c.wantTypes.empty()) {
            // Type 5 is handed over ahead of the winner, so in the last row the final entry is
            // type 6 with 20 seconds and not type 5 with 10.
            EXPECT_EQ(bridge->getNativeScheduled().back().delay, c.wantDelay);
        }
    }
}

TEST_F(GameNotificationsTest, TheBridgePassesNothingOnWhileLocalPushesAreOff) {
    // Type 5 goes out regardless of priority, so only the switch can keep it from the native side
    // here.
    ValueMap settings = progressSettings({progress(5, 1, 10)});
    settings["local_push_settings"].asValueMap()["local_push_enabled"] = Value(false);
    notifications->setSettings(settings);
    notifications->scheduleLocalNotifications();
    EXPECT_TRUE(bridge->getNativeScheduled().empty());
}

TEST_F(GameNotificationsTest, TheThresholdsComeFromTheirKeys) {
    // The five values all differ, so a getter that read a neighbour's key would return a wrong
    // number.
    notifications->setSettings({{"unlock_fcm_stage", Value(3)},
                                {"rate_app_unlock_stage", Value(2)},
                                {"ratemepopup_firstwin_points", Value(5)},
                                {"ratemepopup_replay_points", Value(1)},
                                {"ratemepopup_points_needed", Value(9)}});
    EXPECT_EQ(notifications->getUnlockFcmStage(), 3);
    EXPECT_EQ(notifications->getRateAppUnlockStage(), 2);
    EXPECT_EQ(notifications->getRateMeFirstWinPoints(), 5);
    EXPECT_EQ(notifications->getRateMeReplayPoints(), 1);
    EXPECT_EQ(notifications->getRateMePointsNeeded(), 9);
}

// A launch hands the system its bundle's settings even when something used
// it before there was a bundle to read (a launch of the same process on
// another bundle, or a reminder asked for before start-up).
TEST_F(GameNotificationsTest, EachLaunchReadsTheSettingsOfItsBundle) {
    // The shared instance is used and emptied first, so the value 4 at the end can only come from
    // the load that follows.
    notifications->setSettings({});
    ValueMap file{{"rate_app_unlock_stage", Value(4)}};
    // Asserted, because a failed write would otherwise look like a loader that ignored its file.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeToFile(file, bundle.str() + "notification_settings.plist"));
    MetaSettings::loadFromBundle();
    EXPECT_EQ(notifications->getRateAppUnlockStage(), 4);
}

}  // namespace
