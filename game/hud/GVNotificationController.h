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
    // True while notifications wait to be shown (the record of shown tips
    // is no notification).
    bool hasPending() const {
        return notifications_.size() > (notifications_.count("tips") != 0 ? 1u : 0u);
    }

    // --- Tips: the "tips" map of the record marks each tip shown once ---
    bool isTipShown(const std::string& tip) const;
    void setTipShown(const std::string& tip);

private:
    GVNotificationController() = default;
    engine::ValueMap notifications_;
};
