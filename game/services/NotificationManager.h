#pragma once

#include <string>

// The platform's local notifications: reminders the system shows while the
// game is away. Kept in the user-notifications store in the writable
// directory.
class NotificationManager {
public:
    static NotificationManager* getInstance();

    // Fires once, `seconds` from now. A notification of the same identifier
    // that is still pending is replaced.
    void scheduleLocalNotificationAfter(const std::string& identifier, const std::string& title,
                                        const std::string& body, double seconds);
    // Fires once at `epochSeconds`.
    void scheduleLocalNotificationAt(const std::string& identifier, const std::string& title,
                                     const std::string& body, double epochSeconds);
    // Removes every pending local notification.
    void cancelAllLocalNotifications();

private:
    NotificationManager() = default;
};
