#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/app/AppController.h"
#include "system/cloudkit/Notification.h"
#include "system/uikit/NotificationCenter.h"

namespace {

// The platform's notification callbacks reach the notification centre with
// the controller as their object and the payload as their user info: a
// remote notice still names the record that changed.
TEST(AppControllerNotices, RemoteNotificationsPassTheirPayloadOn) {
    AppController controller;
    uik::NotificationCenter& center = uik::NotificationCenter::defaultCenter();
    const int observer = 0;
    std::optional<std::string> record;
    const void* from = nullptr;
    std::string error;
    center.addObserver(&observer, "kcloudkitDidReceiveRemoteNotification", [&](const uik::Notification& notice) {
        from = notice.object;
        if (auto change = ck::notificationFromRemoteNotificationDictionary(notice.userInfo)) {
            record = change->recordName;
        }
    });
    center.addObserver(&observer, "kcloudkitDidFailToRegisterForRemoteNotificationsWithError",
                       [&](const uik::Notification& notice) { error = notice.userInfo.stringValue(); });

    ck::Notification change;
    change.subscriptionID = "all-query-changes";
    change.recordName = "slot_3";
    controller.didReceiveRemoteNotification(ck::remoteNotificationPayload(change));
    controller.didFailToRegisterForRemoteNotifications("no push service");
    center.removeObserver(&observer);

    EXPECT_EQ(record, "slot_3");
    EXPECT_EQ(from, &controller);
    EXPECT_EQ(error, "no push service");
}

}  // namespace
