/*
 * Turns a text and a moment into a one-shot request in the notification centre. The interval and
 * date variants both reduce their time to calendar components and end in scheduleNotification,
 * which asks for permission before it files the request. Each operation opens its own centre
 * object on the store path of that moment, so nothing is cached here when the writable directory
 * moves.
 */
#include "game/services/platform/NotificationManager.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "system/usernotifications/NotificationCenter.h"

namespace {

// Built on first use, so the clock can be set or read whatever the order of static initialisation.
std::function<double()>& testClock() {
    static std::function<double()> clock;
    return clock;
}

double now() {
    if (testClock()) return testClock()();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The store follows the engine's writable directory, which tests move.
un::NotificationCenter currentCenter() {
    return un::NotificationCenter(engine::FileUtils::getInstance()->getWritablePath() + "notifications.json");
}

}  // namespace

void NotificationManager::setClockForTesting(std::function<double()> clock) { testClock() = std::move(clock); }

void NotificationManager::scheduleNotificationWithInterval(const std::string& identifier, const std::string& title,
                                                           const std::string& body, double seconds) {
    // The interval is not checked: a negative one gives a moment in the past.
    scheduleNotification(identifier, title, body, un::DateComponents::fromEpoch(now() + seconds));
}

void NotificationManager::scheduleNotificationWithDate(const std::string& identifier, const std::string& title,
                                                       const std::string& body, int year, int month, int day,
                                                       int hour, int minute, int second) {
    // The components are filled by position, and all six are ints, so swapping two would still
    // compile and give a wrong date.
    scheduleNotification(identifier, title, body, {year, month, day, hour, minute, second});
}

void NotificationManager::scheduleNotification(const std::string& identifier, const std::string& title,
                                               const std::string& body, const un::DateComponents& date) {
    un::NotificationCenter center = currentCenter();
    center.requestAuthorization(un::AuthorizationOptionAlert | un::AuthorizationOptionSound, [&center](bool granted) {
        // A reminder that falls due while the game runs reaches it through
        // the application delegate.
        if (granted) center.deliverDueRequestsToApplication();
    });
    // The false marks the trigger as not repeating. A refused request leaves just this log line;
    // the caller gets no result to test.
    if (!center.addRequest({identifier, title, body, {date, false}})) {
        engine::log("NotificationManager: notification \"%s\" not scheduled", identifier.c_str());
    }
}

void NotificationManager::cancelNotification(const char* identifier) {
    // A null identifier cancels nothing.
    if (identifier != nullptr) currentCenter().removePendingRequests({identifier});
}

void NotificationManager::cancelAllNotifications() { currentCenter().removeAllPendingRequests(); }
