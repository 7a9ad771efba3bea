#pragma once

#include <string>

// The C-level entry points of the cloud saves. Each is called on the main
// thread; the requests they start run on the database's worker and are
// followed through the request registry.
bool ckw_initialize(const char* container);
int ckw_create_request_push_file(const char* name, const char* data, const char* etag);
int ckw_create_request_pull_files(const char* names);
int ckw_create_request_delete_file(const char* name);
void ckw_uncache_file(const char* name);
// Unavailable from then on; the database is closed once its work is done.
void ckw_shutdown();
int ckw_is_available();
int ckw_get_request_status(int id);
void ckw_delete_request(int id);
// The cached copy's text, change tag and date: copies, "" / 0 when the
// record is not cached.
std::string ckw_get_cached_file(const char* name);
std::string ckw_get_cached_file_etag(const char* name);
double ckw_get_cached_file_date(const char* name);
double ckw_get_last_change_epoch();

// The codes a cloud request ends with.
constexpr int kCloudErrorNoDatabase = 9301;
constexpr int kCloudErrorPush = 9302;
constexpr int kCloudErrorPull = 9303;
constexpr int kCloudErrorDelete = 9304;
constexpr int kCloudErrorRecordChanged = 9399;

// Request types of the registry.
constexpr int kCloudRequestPull = 301;
constexpr int kCloudRequestPush = 302;
constexpr int kCloudRequestDelete = 303;
