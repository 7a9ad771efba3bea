/*
 * Schedules and clears reminders through a notification center opened on notifications.json for
 * each call. A delay is first turned into an absolute time, so both ways of scheduling end in the
 * same addRequest(). Nothing about pending requests is remembered in this class.
 */
#include "game/services/NotificationManager.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "system/usernotifications/NotificationCenter.h"

namespace {

// The store follows the engine's writable directory, which tests move.
un::NotificationCenter center() {
    // The name is appended without a separator, so the writable path must end in one.
    return un::NotificationCenter(engine::FileUtils::getInstance()->getWritablePath() +
                                  "notifications.json");
}

// Wall-clock seconds with their fraction; a steady clock would not give a time of day that
// outlives the process.
double now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

NotificationManager* NotificationManager::getInstance() {
    static NotificationManager instance;
    return &instance;
}

void NotificationManager::scheduleLocalNotificationAfter(const std::string& identifier,
                                                         const std::string& title,
                                                         const std::string& body, double seconds) {
    // With now() at 1000.5 and a delay of 60, the request is set for 1060.5.
    scheduleLocalNotificationAt(identifier, title, body, now() + seconds);
}

void NotificationManager::scheduleLocalNotificationAt(const std::string& identifier,
                                                      const std::string& title,
                                                      const std::string& body,
                                                      double epochSeconds) {
    // A refused request is only logged; the caller is not told.
    if (!center().addRequest({identifier, title, body, epochSeconds})) {
        engine::log("NotificationManager: notification \"%s\" not scheduled", identifier.c_str());
    }
}

void NotificationManager::cancelAllLocalNotifications() { center().removeAllPendingRequests(); }
