#pragma once

#include <string>

// The C-level entry points of Game Center, called on the main thread by the
// achievements service; none blocks.

// Starts the sign-in on the main queue and answers true at once.
bool gkw_initialize();
void gkw_shutdown();
// 1 when the local player is signed in, else 0.
int gkw_get_status();
int gkw_get_request_status(int id);
void gkw_delete_request(int id);
// Reports the achievement at 100 percent, without a banner.
bool gkw_ach_unlock(const char* id);
bool gkw_ach_reset_all();
// The identifiers of the last load, each followed by ","; a copy, so a load
// that completes meanwhile cannot change it under the caller.
std::string gkw_ach_get_cached();
// Empties the cache and starts loading it; answers the request's id.
int gkw_create_request_ach_update_cache();
void gkw_show_achievements();
bool gkw_is_presenting_game_center();
bool gkw_supports_access_point();
void gkw_show_access_point(int location);
void gkw_hide_access_point();
void gkw_trigger_access_point();
void gkw_set_access_point_focus(bool focused);
bool gkw_get_access_point_focus();
float gkw_get_access_point_frame_x();
float gkw_get_access_point_frame_y();
float gkw_get_access_point_frame_w();
float gkw_get_access_point_frame_h();

// The code a failed achievements-cache load ends with.
constexpr int kGameCenterErrorLoad = 9101;
