/*
 * Gives the game plain functions for Game Center and forwards them to the one shared GameCenterW,
 * which holds the state. Calls that start work return before it is finished, so their results say
 * only that the call was taken. The outcome is found afterwards through the sign-in status, a
 * request id or the cached text.
 */
#include "game/services/platform/GameKitWrapper.h"

#include "game/services/platform/GameCenterW.h"
#include "game/services/platform/PlatformLog.h"
#include "system/foundation/OperationQueue.h"

bool gkw_initialize() {
    platformLog("_Bool gkw_initialize()", "@gkw_initialize");
    // The sign-in is queued, so true says nothing about its outcome; gkw_get_status turns to 1
    // once the player is signed in.
    fnd::OperationQueue::mainQueue()->addOperation([] {
        GameCenterW* wrapper = GameCenterW::shared();
        wrapper->delegate = wrapper;
        wrapper->authenticateLocalUser();
    });
    return true;
}

// Does nothing: the store's remaining work is finished at program exit by the handler that
// GameCenterW's constructor registers.
void gkw_shutdown() {}

int gkw_get_status() { return GameCenterW::shared()->getStatus(); }

int gkw_get_request_status(int id) { return GameCenterW::shared()->getRequestStatus(id); }

void gkw_delete_request(int id) { GameCenterW::shared()->deleteRequest(id); }

bool gkw_ach_unlock(const char* id) {
    // A std::string must not be built from a null pointer, so null becomes "", which
    // submitAchievement logs as invalid and drops. The answer is true even then.
    const std::string identifier = id ? id : "";
    // Reported complete already: neither reported again nor logged.
    if (GameCenterW::shared()->isReportedComplete(identifier)) return true;
    platformLog("_Bool gkw_ach_unlock(const char *)", "gkw_ach_set %s", identifier.c_str());
    GameCenterW::shared()->submitAchievement(identifier, 100.0, false);
    return true;
}

// True comes back before the store has answered; a failed reset shows only in the log.
bool gkw_ach_reset_all() {
    platformLog("_Bool gkw_ach_reset_all()", "gkw_ach_reset");
    GameCenterW::shared()->resetAchievements();
    return true;
}

std::string gkw_ach_get_cached() {
    platformLog("const char *gkw_ach_get_cached()", "gkw_ach_get_cached");
    return GameCenterW::shared()->getCachedAchievements();
}

// Poll the id with gkw_get_request_status and call gkw_ach_get_cached only once it is done; until
// then the cache is empty.
int gkw_create_request_ach_update_cache() {
    platformLog("int gkw_create_request_ach_update_cache()", "gkw_create_request_ach_update_cache");
    return GameCenterW::shared()->asyncLoadAchievements();
}

void gkw_show_achievements() { GameCenterW::shared()->showAchievements(); }

bool gkw_is_presenting_game_center() { return GameCenterW::shared()->isPresentingGameCenter(); }

bool gkw_supports_access_point() { return GameCenterW::shared()->supportsAccessPoint(); }

void gkw_show_access_point(int location) { GameCenterW::shared()->showAccessPoint(location); }

void gkw_hide_access_point() { GameCenterW::shared()->hideAccessPoint(); }

void gkw_trigger_access_point() { GameCenterW::shared()->triggerAccessPoint(); }

void gkw_set_access_point_focus(bool focused) { GameCenterW::shared()->setAccessPointFocus(focused); }

bool gkw_get_access_point_focus() { return GameCenterW::shared()->getAccessPointFocus(); }

float gkw_get_access_point_frame_x() { return GameCenterW::shared()->getAccessPointFrameX(); }

float gkw_get_access_point_frame_y() { return GameCenterW::shared()->getAccessPointFrameY(); }

float gkw_get_access_point_frame_w() { return GameCenterW::shared()->getAccessPointFrameW(); }

float gkw_get_access_point_frame_h() { return GameCenterW::shared()->getAccessPointFrameH(); }
