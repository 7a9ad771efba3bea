/*
 * Delivers notices synchronously, on the caller's stack, to handlers kept in one list in
 * registration order. Registrations match a notice by the text of its name alone; the posting
 * object is passed along but filters nothing. Each registration gets its own serial number, which
 * lets a delivery survive changes to the list made by the handlers it calls.
 */
#include "system/uikit/NotificationCenter.h"

#include <algorithm>

namespace uik {

const char* const UIApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
const char* const UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
const char* const UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
const char* const UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
const char* const UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
const char* const UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
const char* const UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
const char* const UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name,
                                     Handler handler) {
    // Calling an empty std::function throws, so one is never stored.
    if (!handler) return;
    // Registering the same observer and name twice makes two entries, and the handler then runs
    // twice per notice.
    entries_.push_back(Entry{observer, name, std::move(handler), nextSerial_++});
}

void NotificationCenter::removeObserver(const void* observer) {
    // Drops the observer's registrations under every name at once.
    std::erase_if(entries_, [observer](const Entry& entry) { return entry.observer == observer; });
}

void NotificationCenter::postNotification(const Notification& notification) {
    // Observers may come and go while the notice is delivered: walk the
    // registrations that existed when it was posted and are still there.
    std::vector<unsigned long> serials;
    for (const Entry& entry : entries_) {
        if (entry.name == notification.name) serials.push_back(entry.serial);
    }
    // Each serial is looked up afresh because a handler may grow or shrink entries_, which
    // invalidates iterators and shifts positions. With serials 0, 1 and 2 collected, if handler 0
    // removes 1 and adds 3, then 2 runs next; 3 waits for a later post.
    for (unsigned long serial : serials) {
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [serial](const Entry& entry) { return entry.serial == serial; });
        if (found == entries_.end()) continue;
        Handler handler = found->handler;  // the entry may go during the call
        handler(notification);
    }
}

void NotificationCenter::postNotificationName(const std::string& name) {
    postNotificationName(name, nullptr, fnd::Object());
}

void NotificationCenter::postNotificationName(const std::string& name, const void* object,
                                              fnd::Object userInfo) {
    // The keyboard frames and duration keep their defaults here; a notice that needs them goes
    // through postNotification directly.
    Notification notification;
    notification.name = name;
    notification.object = object;
    notification.userInfo = std::move(userInfo);
    postNotification(notification);
}

}  // namespace uik
