#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

// The analytics sink every screen reports to. No analytics service is
// attached: the reporting operations accept their arguments and do nothing,
// so the calls stay in place at no cost.
class BridgeAnalytics {
public:
    static BridgeAnalytics* getInstance();

    virtual std::string getEventName() const { return eventName; }
    virtual void setEventName(const std::string& name) { eventName = name; }
    virtual std::string getEventValue() const { return eventValue; }
    virtual void setEventValue(const std::string& value) { eventValue = value; }

    void logEvent(const std::string& name);
    void logEventWithParams(const std::string& name, const engine::ValueMap& params);
    void logLevelStart();
    // A stage began: its world and number, the player's level, the challenge
    // mode (empty outside challenges) and the dealt hand's average card level.
    void logLevelStart(const std::string& world, int stage, int playerLevel,
                       const std::string& challengeMode, float averageCardLevel);
    void logLevelEnd(const std::string& reason);
    // A stage ended for `reason`: its world and number, the wave it reached,
    // the player's level and the challenge mode (empty outside challenges).
    void logLevelEnd(const std::string& world, int stage, int wave, int playerLevel,
                     const std::string& challengeMode, const std::string& reason);
    void logLevelResult(const engine::ValueMap& details, bool won);
    void logCurrencyChange(const std::string& reason, int amount);
    void logPlutonium(const std::string& source, int amount);
    void logMainMenuOpened();
    void logQuestEvent(const std::string& questId, const std::string& status);
    void setUserProperty(const std::string& name, const std::string& value);
    void logRatePrompt(bool shown);
    // Empties the queue of events waiting for a service.
    void flushQueuedEvents();

private:
    BridgeAnalytics() = default;

    std::vector<std::string> queuedEvents;
    std::string eventName = "not_event";
    std::string eventValue;
};

// A reminder the game would like the platform to show.
struct LocalNotification {
    std::string text;
    std::string title;
    int priority = 0;
    int type = 0;
    int delay = 0;  // milliseconds from now
};

// The native side's local-notification hooks and the review prompt.
class BridgeNative {
public:
    static BridgeNative* getInstance();

    // Hands the reminder to the native hook when local pushes are enabled in
    // the notification settings.
    void scheduleNotification(const LocalNotification& notification);
    // Cancels the eight notification slots, 0 to 7.
    void clearNotificationSlots();
    // Registers for remote pushes; there are none on this platform.
    void registerForPushNotifications();
    // Asks for the platform's review prompt, then at once posts
    // "vl_user_completed_review_flow_success" (it says nothing about
    // whether a review was written).
    void requestReviewFlow();

    // What reached each hook since the slots were last cleared (the hooks
    // themselves only log).
    int getNativeScheduleCount() const { return static_cast<int>(nativeScheduled_.size()); }
    const std::vector<LocalNotification>& getNativeScheduled() const { return nativeScheduled_; }
    int getRemotePushRegistrations() const { return remotePushRegistrations_; }
    void clearNativeRecord() {
        nativeScheduled_.clear();
        cancelledSlots_.clear();
        remotePushRegistrations_ = 0;
    }
    const std::vector<int>& getCancelledSlots() const { return cancelledSlots_; }

private:
    BridgeNative() = default;
    void nativeScheduleNotification(const LocalNotification& notification);
    void nativeCancelNotification(int slot);

    std::vector<LocalNotification> nativeScheduled_;
    int remotePushRegistrations_ = 0;
    std::vector<int> cancelledSlots_;
};

// Whether the platform side is ready for the title screen to go on. Nothing
// here waits for anything: always yes.
class BridgeGate {
public:
    static BridgeGate* getInstance();
    bool isReady() const { return true; }

private:
    BridgeGate() = default;
};

// The application's build version ("CFBundleVersion" of the bundle's
// information), or "" when the bundle has none. Never null; the caller
// releases it with free.
char* getBundleVersionString();
