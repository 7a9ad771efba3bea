#pragma once

#include "engine/base/Value.h"

// The reminders of "notification_settings.plist" that the game leaves
// with the platform when it goes to the background.
class GameNotifications {
public:
    // Made on first use, reading the settings file.
    static GameNotifications* getInstance();

    void setSettings(const engine::ValueMap& settings) { settings_ = settings; }

    // scheduleArcadeNotifications without the debug list.
    void scheduleBackgroundNotifications();
    // Cancels every pending local notification, then, when the list's
    // "local_push_enabled" is true, schedules each of its
    // "push_message_configurations": after "interval_seconds" when present,
    // else at its local "date" ("%Y-%m-%d_%H:%M:%S"). An entry whose date
    // does not parse is left out (logged).
    void scheduleArcadeNotifications(bool debug);
    // "local_push_settings" -> "local_push_enabled"; false when either is
    // absent.
    bool isLocalPushEnabled() const;
    // The rate prompt: from which completed "wasteland" stage a win earns
    // points ("rate_app_unlock_stage"), and the points of a first win and of
    // a replay ("ratemepopup_firstwin_points", "ratemepopup_replay_points").
    int getRateAppUnlockStage() const;
    int getRateFirstWinPoints() const;
    int getRateReplayPoints() const;

private:
    GameNotifications();
    engine::ValueMap settings_;
};
