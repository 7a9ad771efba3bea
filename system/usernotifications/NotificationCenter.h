#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace un {

// A moment in the device's calendar and time zone (month 1 to 12, day of
// the month from 1, hour 0 to 23).
struct DateComponents {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The local moment of an epoch time, to the second (fractions dropped).
    static DateComponents fromEpoch(double epochSeconds);
    // The epoch time of the local moment (the inverse of fromEpoch).
    double toEpoch() const;
    bool operator==(const DateComponents&) const = default;
};

// Fires at the first moment that matches the components.
struct CalendarNotificationTrigger {
    DateComponents dateComponents;
    bool repeats = false;
};

// One local notification waiting to be delivered.
struct NotificationRequest {
    std::string identifier;
    std::string title;
    std::string body;
    CalendarNotificationTrigger trigger;
};

// What may be shown; the values combine as a mask.
enum AuthorizationOptions : int {
    AuthorizationOptionBadge = 1,
    AuthorizationOptionSound = 2,
    AuthorizationOptionAlert = 4,
};

enum class AuthorizationStatus { NotDetermined, Denied, Authorized };

// The user's answer so far, with the options last asked for and how many
// times the program asked.
struct NotificationSettings {
    AuthorizationStatus authorizationStatus = AuthorizationStatus::NotDetermined;
    int options = 0;
    int authorizationRequests = 0;
};

// The user's pending local notifications and their answer to the
// authorisation question, kept as one JSON file. Every call reads and writes
// the file, so several centres over one file agree. A damaged file reads as
// no requests (one line on standard error) and is replaced by the next
// change. A store written when requests held a fire time (seconds since the
// epoch) is still read: the time becomes its local calendar moment.
class NotificationCenter {
public:
    // The store "notifications.json" in the program's writable directory.
    static NotificationCenter currentNotificationCenter();

    // How the user answers the authorisation question: the environment's
    // VELMORA_NOTIFICATIONS ("denied" refuses, anything else allows) unless a
    // test set an answer (nothing goes back to the environment).
    static bool userAllowsNotifications();
    static void setUserAnswerForTesting(std::optional<bool> allows);

    explicit NotificationCenter(std::string storePath);

    // Asks the user for the options; the answer is recorded in the store and
    // handed to the completion, on the calling thread.
    void requestAuthorization(int options, const std::function<void(bool granted)>& completion);
    NotificationSettings notificationSettings() const;

    // Adds the request, replacing a pending one of the same identifier. A
    // request the user has not allowed is filed all the same (and never
    // shown). False when the identifier is empty or the store cannot be
    // written.
    bool addRequest(const NotificationRequest& request);
    // In the order they were added.
    std::vector<NotificationRequest> pendingRequests() const;
    void removePendingRequests(const std::vector<std::string>& identifiers);
    void removeAllPendingRequests();

    // From now on the requests of this store that fall due while the
    // application is active are handed to its delegate
    // (didReceiveLocalNotification), from the main run loop, when the user
    // allowed notifications; each delivered request leaves the store. One
    // that falls due while the application is in the background waits for
    // its return. One store is watched at a time: the last one asked for.
    // Nothing is delivered to an application that is not running.
    void deliverDueRequestsToApplication() const;
    // The requests due at `epochSeconds`, taken out of the store.
    std::vector<NotificationRequest> takeRequestsDueAt(double epochSeconds);

    const std::string& storePath() const { return storePath_; }

private:
    struct Store {
        std::vector<NotificationRequest> requests;
        NotificationSettings settings;
    };
    Store read() const;
    bool write(const Store& store) const;

    std::string storePath_;
};

}  // namespace un
