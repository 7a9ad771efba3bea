#pragma once

#include <functional>
#include <string>

namespace un {
struct DateComponents;
}

// The platform side of local notifications: builds one-shot calendar
// notifications (a title and a body, nothing else) and files them with the
// user-notifications centre, whose store follows the engine's writable
// directory. Class methods only; no state.
class NotificationManager {
public:
    // A notification `seconds` from now, at that local moment to the second.
    static void scheduleNotificationWithInterval(const std::string& identifier, const std::string& title,
                                                 const std::string& body, double seconds);
    // A notification at a local calendar moment.
    static void scheduleNotificationWithDate(const std::string& identifier, const std::string& title,
                                             const std::string& body, int year, int month, int day, int hour,
                                             int minute, int second);
    // Asks for alerts and sounds (the answer is not awaited), then files a
    // request that fires once at the components, replacing a pending one of
    // the same identifier.
    static void scheduleNotification(const std::string& identifier, const std::string& title,
                                     const std::string& body, const un::DateComponents& date);
    static void cancelNotification(const char* identifier);
    static void cancelAllNotifications();

    // Seconds since the epoch; tests may put a clock of their own in its
    // place (an empty function restores it).
    static void setClockForTesting(std::function<double()> clock);
};
