#pragma once

#include "engine/base/Value.h"

// The reminders of "notification_settings.plist": those the game leaves
// with the platform when it goes to the background, the progress reminder
// the campaign map hands to the native bridge, and the thresholds of the
// remote-push registration and of the rate prompt. Keeps nothing else and
// saves nothing.
class GameNotifications {
public:
    // Made on first use, reading the settings file.
    static GameNotifications* getInstance();

    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }
    const engine::ValueMap& getSettings() const { return settings_; }

    // scheduleArcadeNotifications without the debug list.
    void scheduleBackgroundNotifications();
    // Cancels every pending local notification, then, when the list's
    // "local_push_enabled" is true, schedules each of its
    // "push_message_configurations": after "interval_seconds" when present,
    // else at its local "date" ("%Y-%m-%d_%H:%M:%S"). An entry whose date
    // does not parse is left out (logged).
    void scheduleArcadeNotifications(bool debug);
    // The campaign map's progress reminder: clears the bridge's slots, hands
    // every type-5 reminder to the bridge at once, and of the other
    // reminders whose condition holds the one of highest priority (a tie
    // drawn at random). The first configuration missing a title list, a text
    // list, "priority" or "min_cooldown" ends the walk.
    void scheduleLocalNotifications();
    // "local_push_settings" -> "local_push_enabled"; false when either is
    // absent.
    bool isLocalPushEnabled() const;
    // Completed "wasteland" stages from which the map registers for remote
    // pushes ("unlock_fcm_stage").
    int getUnlockFcmStage() const;
    // The rate prompt: from which completed "wasteland" stage a win earns
    // points ("rate_app_unlock_stage"), the points of a first win and of a
    // replay ("ratemepopup_firstwin_points", "ratemepopup_replay_points"),
    // and the points at which it may show ("ratemepopup_points_needed").
    int getRateAppUnlockStage() const;
    int getRateMeFirstWinPoints() const;
    int getRateMeReplayPoints() const;
    int getRateMePointsNeeded() const;

private:
    GameNotifications();
    engine::ValueMap settings_;
};
