/*
 * Forwards each call unchanged to the static methods of the NotificationManager under platform/,
 * not to the class of the same name in this directory.
 */
#include "game/services/LocalNotifications.h"

#include "game/services/platform/NotificationManager.h"

void scheduleLocalNotification(const std::string& identifier, const std::string& title, const std::string& body,
                               double seconds) {
    NotificationManager::scheduleNotificationWithInterval(identifier, title, body, seconds);
}

// The six numbers are passed on unchecked, and as all are ints, two swapped by a caller still
// compile.
void scheduleLocalNotificationAt(const std::string& identifier, const std::string& title, const std::string& body,
                                 int year, int month, int day, int hour, int minute, int second) {
    NotificationManager::scheduleNotificationWithDate(identifier, title, body, year, month, day, hour, minute,
                                                      second);
}

void cancelAllLocalNotifications() { NotificationManager::cancelAllNotifications(); }
