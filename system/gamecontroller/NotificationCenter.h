#pragma once

#include <functional>
#include <vector>

namespace gc {

class Controller;

enum class Notification {
    ControllerDidConnect,
    ControllerDidDisconnect,
};

// Carries connection notices to their observers, on the thread that posts
// them. A disconnected controller is still valid while its notice runs.
class NotificationCenter {
public:
    using Callback = std::function<void(Controller* controller)>;

    static NotificationCenter& defaultCenter();

    // `observer` only identifies the registration for removeObserver.
    void addObserver(const void* observer, Notification name, Callback callback);
    void removeObserver(const void* observer);

    // Calls every observer of `name`, in registration order. Observers added
    // or removed by a callback take effect from the next post.
    void post(Notification name, Controller* controller);

private:
    struct Entry {
        const void* observer;
        Notification name;
        Callback callback;
    };
    std::vector<Entry> entries_;
};

}  // namespace gc
