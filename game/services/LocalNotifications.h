#pragma once

#include <string>

// The game's local notifications: one-shot reminders shown while the game is
// away, each with a title and a body already localised.

// Fires `seconds` from now (to the second, in local time).
void scheduleLocalNotification(const std::string& identifier, const std::string& title, const std::string& body,
                               double seconds);
// Fires at a local calendar moment: month 1 to 12, day of the month from 1,
// hour 0 to 23.
void scheduleLocalNotificationAt(const std::string& identifier, const std::string& title, const std::string& body,
                                 int year, int month, int day, int hour, int minute, int second);
// Removes every pending local notification.
void cancelAllLocalNotifications();
