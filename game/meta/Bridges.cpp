/*
 * Answers the game's calls to platform services from inside the process: analytics reports are
 * dropped, reminders are only recorded and logged, and a review request is followed at once by its
 * success event. A reminder passes the local push setting before it reaches the recording hook,
 * and clearing the slots starts those records afresh. The bundle's version is handed out
 * separately, as a C string.
 */
#include "game/meta/Bridges.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Log.h"
#include "game/meta/GameNotifications.h"
#include "game/uikit/GVUtils.h"
#include "system/foundation/Bundle.h"

// Created on the first call and never deleted, so it can still be used while the program exits.
BridgeAnalytics* BridgeAnalytics::getInstance() {
    static BridgeAnalytics* instance = new BridgeAnalytics();
    return instance;
}

// No analytics service is attached: the reports go nowhere.
void BridgeAnalytics::logEvent(const std::string&) {}
void BridgeAnalytics::logEventWithParams(const std::string&, const engine::ValueMap&) {}
void BridgeAnalytics::logLevelStart() {}
void BridgeAnalytics::logLevelStart(const std::string&, int, int, const std::string&, float) {}
void BridgeAnalytics::logLevelEnd(const std::string&) {}
void BridgeAnalytics::logLevelEnd(const std::string&, int, int, int, const std::string&,
                                  const std::string&) {}
void BridgeAnalytics::logLevelResult(const engine::ValueMap&, bool) {}
void BridgeAnalytics::logCurrencyChange(const std::string&, int) {}
void BridgeAnalytics::logPlutonium(const std::string&, int) {}
void BridgeAnalytics::logMainMenuOpened() {}
void BridgeAnalytics::logQuestEvent(const std::string&, const std::string&) {}
void BridgeAnalytics::setUserProperty(const std::string&, const std::string&) {}
void BridgeAnalytics::logRatePrompt(bool) {}

// Queued events are discarded, not sent.
void BridgeAnalytics::flushQueuedEvents() { queuedEvents.clear(); }

BridgeNative* BridgeNative::getInstance() {
    static BridgeNative* instance = new BridgeNative();
    return instance;
}

// The setting is read at the moment of the call: a reminder refused here is not kept, so turning
// the setting on later does not bring it back.
void BridgeNative::scheduleNotification(const LocalNotification& notification) {
    if (GameNotifications::getInstance()->isLocalPushEnabled()) {
        nativeScheduleNotification(notification);
    }
}

void BridgeNative::clearNotificationSlots() {
    // Every round of reminders starts here: the record of what reached the
    // hooks keeps that round only, so it does not grow for the whole run.
    nativeScheduled_.clear();
    cancelledSlots_.clear();
    // Slots 0 to 7 are cancelled whether or not they were in use. This follows the clearing above,
    // which would otherwise wipe the cancellations just recorded.
    for (int slot = 0; slot < 8; ++slot) nativeCancelNotification(slot);
}

void BridgeNative::registerForPushNotifications() {
    ++remotePushRegistrations_;
    engine::log("BridgeNative: no remote notifications on this platform");
}

void BridgeNative::requestReviewFlow() {
    GVUtils::requestAppReview();
    // Sent without looking at a result of the request, so listeners learn that the flow ended, not
    // that a review was written.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "vl_user_completed_review_flow_success");
}

// The platform's local notifications are left by GameNotifications through
// the notification manager; these progress reminders have no native side.
void BridgeNative::nativeScheduleNotification(const LocalNotification& notification) {
    nativeScheduled_.push_back(notification);
    engine::log("BridgeNative: reminder of type %d in %d ms not passed on (no native side)",
                notification.type, notification.delay);
}

void BridgeNative::nativeCancelNotification(int slot) { cancelledSlots_.push_back(slot); }

BridgeGate* BridgeGate::getInstance() {
    static BridgeGate* instance = new BridgeGate();
    return instance;
}

// The caller owns the buffer and releases it with free(), not delete. A missing or non-string
// version gives "", and null means only that the allocation failed.
char* getBundleVersionString() {
    std::string version;
    const auto value = fnd::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion");
    if (value && value->type() == fnd::Object::Type::String) version = value->stringValue();
    // One byte more for the terminator: "1.2" takes 4.
    char* copy = static_cast<char*>(std::malloc(version.size() + 1));
    if (copy != nullptr) std::memcpy(copy, version.c_str(), version.size() + 1);
    return copy;
}
