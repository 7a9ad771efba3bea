#pragma once

#include <functional>
#include <string>
#include <vector>

#include "system/foundation/Object.h"
#include "system/uikit/Geometry.h"

namespace uik {

// Application life cycle.
extern const char* const UIApplicationDidFinishLaunchingNotification;
extern const char* const UIApplicationDidBecomeActiveNotification;
extern const char* const UIApplicationWillResignActiveNotification;
extern const char* const UIApplicationDidEnterBackgroundNotification;
extern const char* const UIApplicationWillEnterForegroundNotification;
extern const char* const UIApplicationWillTerminateNotification;
// The on-screen keyboard; these carry the keyboard fields below.
extern const char* const UIKeyboardWillShowNotification;
extern const char* const UIKeyboardDidShowNotification;
extern const char* const UIKeyboardWillHideNotification;
extern const char* const UIKeyboardDidHideNotification;

// A notice: its name, the object that posted it and its user information
// (a dictionary, or null). The keyboard notices carry their frames (in
// screen points) and animation length in fields of their own.
struct Notification {
    std::string name;
    const void* object = nullptr;
    fnd::Object userInfo;
    CGRect keyboardFrameBegin;
    CGRect keyboardFrameEnd;
    double keyboardAnimationDuration = 0;
};

// Foundation's default notification centre, main thread only. Observers are
// called in the order they registered; an observer may add or remove
// observers from inside its call.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `observer` only identifies the registration for removeObserver.
    void addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer);
    void postNotification(const Notification& notification);
    void postNotificationName(const std::string& name);
    void postNotificationName(const std::string& name, const void* object, fnd::Object userInfo);

private:
    struct Entry {
        const void* observer;
        std::string name;
        Handler handler;
        unsigned long serial;
    };
    std::vector<Entry> entries_;
    unsigned long nextSerial_ = 0;
};

}  // namespace uik
