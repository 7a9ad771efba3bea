/*
 * Schedules and cancels notifications through the game's functions, then reads back what was filed
 * in notifications.json. SetUp fixes the directory and the clock and the fixture holds a fixed
 * time zone, so the expected dates are exact to the second.
 */
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "game/services/LocalNotifications.h"
#include "game/services/platform/NotificationManager.h"
#include "system/usernotifications/NotificationCenter.h"
#include "tests/support/FixedTimeZone.h"
#include "tests/support/TempDir.h"

namespace {

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(writable.str());
        // 2026-12-15 10:15:30.7 in the zone three hours behind UTC.
        NotificationManager::setClockForTesting([] { return 1797329730.7 + 3 * 3600; });
    }
    void TearDown() override { NotificationManager::setClockForTesting(nullptr); }

    // Each call opens a center on the file anew, so the checks see what was filed.
    un::NotificationCenter center() const { return un::NotificationCenter(writable.str() + "notifications.json"); }

    test::TempDir writable;
    // In POSIX notation the sign counts westward, so "UTC+03" is three hours behind UTC.
    test::FixedTimeZone zone{"UTC+03"};
};

TEST_F(LocalNotificationsTest, BothFormsFileOneShotLocalMomentsAndEachAsksForAlertsAndSounds) {
    scheduleLocalNotification("hour", "Title", "Body", 3600);
    // 10:15:30 plus 13:44:30 is exactly 24:00:00, so this one has to fall on midnight of the
    // following day.
    scheduleLocalNotification("new_day", "Soon", "Tomorrow", 13 * 3600 + 44 * 60 + 30);
    scheduleLocalNotificationAt("date", "At", "Then", 2027, 2, 28, 23, 59, 58);

    const auto requests = center().pendingRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].identifier, "hour");
    EXPECT_EQ(requests[0].title, "Title");
    EXPECT_EQ(requests[0].body, "Body");
    // The fraction of the second is dropped.
    EXPECT_EQ(requests[0].trigger.dateComponents, (un::DateComponents{2026, 12, 15, 11, 15, 30}));
    EXPECT_EQ(requests[1].trigger.dateComponents, (un::DateComponents{2026, 12, 16, 0, 0, 0}));
    EXPECT_EQ(requests[2].trigger.dateComponents, (un::DateComponents{2027, 2, 28, 23, 59, 58}));
    for (const auto& request : requests) EXPECT_FALSE(request.trigger.repeats) << request.identifier;

    const un::NotificationSettings settings = center().notificationSettings();
    // One request for permission per scheduling call, so three in all.
    EXPECT_EQ(settings.authorizationRequests, 3);
    EXPECT_EQ(settings.options, un::AuthorizationOptionAlert | un::AuthorizationOptionSound);
}

TEST_F(LocalNotificationsTest, TheSameIdReplacesARefusalStillFilesAndCancellingLeavesNone) {
    un::NotificationCenter::setUserAnswerForTesting(false);
    scheduleLocalNotification("daily", "First", "b", 60);
    scheduleLocalNotificationAt("daily", "Second", "b", 2030, 1, 1, 9, 0, 0);
    // Cleared before the first ASSERT, which could otherwise leave the test early with the answer
    // still set.
    un::NotificationCenter::setUserAnswerForTesting(std::nullopt);

    auto requests = center().pendingRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Second");
    EXPECT_EQ(requests[0].trigger.dateComponents, (un::DateComponents{2030, 1, 1, 9, 0, 0}));
    // The refusal is remembered after the test's answer is cleared, and "other" below is filed in
    // spite of it.
    EXPECT_EQ(center().notificationSettings().authorizationStatus, un::AuthorizationStatus::Denied);

    scheduleLocalNotification("other", "t", "b", 5);
    NotificationManager::cancelNotification("daily");
    // Cancelling by id takes only "daily" away; "other" is the one that remains.
    ASSERT_EQ(center().pendingRequests().size(), 1u);
    cancelAllLocalNotifications();
    EXPECT_TRUE(center().pendingRequests().empty());
}

}  // namespace
