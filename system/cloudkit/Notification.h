#pragma once

#include <optional>
#include <string>

#include "system/foundation/Object.h"

namespace ck {

// What a database subscription asks to be told of, and the kinds of notice.
enum class NotificationType : long { Query = 1, RecordZone = 2, ReadNotification = 3, Database = 4 };
enum class QueryNotificationReason : long { RecordCreated = 1, RecordUpdated = 2, RecordDeleted = 3 };

// A query subscription: records of one type, with the changes it fires on
// (bits of QuerySubscriptionOptions). Saving one with an id already saved
// replaces it.
struct QuerySubscription {
    enum Options : int { FiresOnRecordCreation = 1, FiresOnRecordUpdate = 2, FiresOnRecordDeletion = 4 };
    std::string subscriptionID;
    std::string recordType;
    int options = 0;
    // Asks for silent pushes (content-available) rather than alerts.
    bool shouldSendContentAvailable = true;
};

// A notice of a change, as CloudKit reads it back from a remote
// notification's payload.
struct Notification {
    NotificationType type = NotificationType::Query;
    std::string subscriptionID;
    QueryNotificationReason reason = QueryNotificationReason::RecordUpdated;
    // The changed record; only query notices carry one.
    std::optional<std::string> recordName;
};

// The payload dictionary a notice travels in to the application, and back.
// Nothing when the payload holds no CloudKit notice.
fnd::Object remoteNotificationPayload(const Notification& notification);
std::optional<Notification> notificationFromRemoteNotificationDictionary(const fnd::Object& payload);

}  // namespace ck
