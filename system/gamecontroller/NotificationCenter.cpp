/*
 * Keeps a flat list of registrations and calls the matching ones synchronously when a notice is
 * posted.
 */
#include "system/gamecontroller/NotificationCenter.h"

#include <algorithm>

namespace gc {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, Notification name, Callback callback) {
    entries_.push_back({observer, name, std::move(callback)});
}

// Drops all registrations made under this pointer, whatever notification they were for.
void NotificationCenter::removeObserver(const void* observer) {
    std::erase_if(entries_, [observer](const Entry& entry) { return entry.observer == observer; });
}

void NotificationCenter::post(Notification name, Controller* controller) {
    // Iterating over a copy lets callbacks add or remove observers without invalidating the loop.
    // An observer removed midway is still called in this round.
    const std::vector<Entry> entries = entries_;
    for (const Entry& entry : entries) {
        if (entry.name == name && entry.callback) entry.callback(controller);
    }
}

}  // namespace gc
