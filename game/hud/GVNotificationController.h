#pragma once

#include <string>
#include <vector>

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

    // --- Stage tips ---
public:
    // Queues the tips listed for this point of a stage (the table
    // "notification_tips" of "gui_ingame_settings.plist", by world, stage,
    // wave and moment); a tip is queued once, however often it is listed.
    void findTip(const std::string& world, int stage, int wave, const std::string& moment);
    const std::vector<std::string>& getQueuedTips() const { return queuedTips_; }
    bool wasTipQueued(const std::string& key) const;
    // Tests and a new game: the table is read again, nothing is queued.
    void resetTips();

private:
    engine::ValueMap tipsTable_;
    std::vector<std::string> queuedTips_;
};
