#pragma once

#include <string>

#include "engine/base/Value.h"

// The in-game notifications the player has still to see; the map travels
// with the save slot under "notifications".
class GVNotificationController {
public:
    static GVNotificationController* getInstance();

    const engine::ValueMap& getNotifications() const { return notifications_; }
    void setNotification(const std::string& key, const engine::Value& value);
    void load(const engine::ValueMap& section) { notifications_ = section; }
    void reset() { notifications_.clear(); }
    // True while notifications wait to be shown.
    bool hasPending() const { return !notifications_.empty(); }

private:
    GVNotificationController() = default;
    engine::ValueMap notifications_;
};
