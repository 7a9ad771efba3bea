/*
 * Runs the cloud work behind plain functions that the service calls with C strings and integer
 * ids. Each create function makes a KRequest, starts its flow and returns the id at once; the
 * database's answers then update the shared KCloudKit cache and end the request by decPending or
 * by an error code, which the game reads by polling the id. Change notices from other devices only
 * drop cached copies. ckw_initialize must come first, because it opens the container whose
 * database the flows use.
 */
#include "game/services/platform/CloudKitWrapper.h"

#include <memory>
#include <sstream>
#include <vector>

#include "game/services/platform/KCloudKit.h"
#include "game/services/platform/KRequest.h"
#include "game/services/platform/PlatformLog.h"
#include "system/cloudkit/Database.h"
#include "system/uikit/Application.h"
#include "system/uikit/NotificationCenter.h"

namespace {

// The same id at every start, so the device renews one subscription instead of adding another.
constexpr const char* kSubscriptionId = "all-query-changes";
constexpr const char* kRecordType = "slot";
constexpr const char* kOverwrite = "overwrite";

std::string text(const char* value) {
    // A std::string cannot be built from null. The copy also matters: callers pass c_str() of
    // temporaries that are gone before the database answers.
    return value ? std::string(value) : std::string();
}

std::string describe(const ck::Error& error) {
    return "error " + std::to_string(static_cast<int>(error.code)) + ": " + error.message;
}

// Ends the request with a code, logging the message.
void fail(const char* signature, KRequest& request, int code, const std::string& message) {
    // Passed as an argument, not as the format, so a percent sign in a name or error text is
    // printed as it is.
    platformLog(signature, "%s", message.c_str());
    // The code becomes the request's status, which the poll copies into the ServiceRequest as its
    // state.
    request.setErrorCode(code, message);
}

void observeNotices() {
    KCloudKit* kit = KCloudKit::shared();
    // A repeated initialisation must not add the observers again, or each notice would be handled
    // twice.
    if (kit->observing) return;
    kit->observing = true;
    uik::NotificationCenter& center = uik::NotificationCenter::defaultCenter();
    center.addObserver(kit, "kcloudkitDidRegisterForRemoteNotificationsWithDeviceToken",
                       [](const uik::Notification&) {
                           platformLog("void ckw_initialize_block_invoke(void)", "+++ DID REGISTER FOR REMOTE NOTIFICATION");
                       });
    center.addObserver(kit, "kcloudkitDidFailToRegisterForRemoteNotificationsWithError",
                       [](const uik::Notification&) {
                           platformLog("void ckw_initialize_block_invoke_2(void)",
                                  "--- DID FAIL TO REGISTER FOR REMOTE NOTIFICATION");
                       });
    center.addObserver(kit, "kcloudkitDidReceiveRemoteNotification", [](const uik::Notification& notice) {
        const char* signature = "void ckw_initialize_block_invoke_3(void)";
        platformLog(signature, "remote notification %s", notice.name.c_str());
        const auto notification = ck::notificationFromRemoteNotificationDictionary(notice.userInfo);
        // Other kinds of notice, and those without a record name, say nothing about which copy is
        // stale.
        if (!notification || notification->type != ck::NotificationType::Query || !notification->recordName) return;
        platformLog(signature, "record %s changed", notification->recordName->c_str());
        // Only the local copy goes; nothing is fetched here. Until the next pull the slot's etag
        // is empty, so an unforced push is refused and brings the new cloud copy into the cache
        // instead of replacing it.
        KCloudKit::shared()->uncacheFile(*notification->recordName);
    });
}

void checkAccount(ck::Database& database) {
    // The answer comes through a callback that holds the database by reference, so the database
    // must still exist by then.
    database.accountStatus([&database](ck::AccountStatus status, ck::Error) {
        const char* signature = "void ckw_initialize_block_invoke_4(void)";
        if (status == ck::AccountStatus::NoAccount) {
            platformLog(signature, "user is NOT logged into iCloud");
            KCloudKit::shared()->available.store(false);
            return;
        }
        platformLog(signature, "user is logged into iCloud");
        // Set before the subscription is saved, so a failure there leaves pulls and pushes working
        // and costs only the change notices.
        KCloudKit::shared()->available.store(true);
        ck::QuerySubscription subscription;
        subscription.subscriptionID = kSubscriptionId;
        subscription.recordType = kRecordType;
        // All three kinds of change make a cached copy stale; without deletions, a slot removed on
        // another device would stay cached here until the next pull.
        subscription.options = ck::QuerySubscription::FiresOnRecordCreation |
                               ck::QuerySubscription::FiresOnRecordUpdate |
                               ck::QuerySubscription::FiresOnRecordDeletion;
        // Asks for a silent notification, which wakes the app without showing the player anything.
        subscription.shouldSendContentAvailable = true;
        database.saveSubscription(subscription, [](ck::Error error) {
            if (error) {
                platformLog("void ckw_initialize_block_invoke_5(void)", "database subscritpion could not be saved");
            } else {
                platformLog("void ckw_initialize_block_invoke_5(void)", "@databse subscritpion saved successfully");
            }
        });
    });
}

// Saves one record in two steps, a fetch and then a save. The parameters are taken by value
// because the callbacks outlive this call, and the shared request stays alive in them even if its
// id is deleted meanwhile.
void pushFlow(ck::Database* database, std::shared_ptr<KRequest> request, std::string name, std::string data,
              std::string etag) {
    const char* signature = "void ckw_create_request_push_file_block_invoke(void)";
    if (database == nullptr) {
        fail(signature, *request, kCloudErrorNoDatabase,
             "could not get the db or container named " + KCloudKit::shared()->getContainerName());
        return;
    }
    // The current record is fetched first, both to compare its change tag with the caller's and to
    // have a record to write the new data into.
    database->fetchRecord(name, [database, request, name, data, etag](std::optional<ck::Record> fetched,
                                                                      ck::Error error) {
        const char* fetchSignature = "void ckw_create_request_push_file_block_invoke_2(void)";
        ck::Record record;
        // Applies to forced pushes too: a record changed between the fetch and the save is refused
        // by the store.
        auto policy = ck::Database::SavePolicy::IfServerRecordUnchanged;
        // No record yet, so a new one is made whatever etag the caller gave.
        if (error.code == ck::ErrorCode::UnknownItem) {
            record.recordName = name;
            record.recordType = kRecordType;
        } else if (error.code == ck::ErrorCode::RecordDamaged) {
            // Damaged bytes this device has not cached as the slot's copy
            // have not been judged, nor kept, by the save game: they come
            // back to it as a changed record instead of being replaced.
            KCloudKit* kit = KCloudKit::shared();
            // Say a pull cached the damaged bytes "xy" without a tag. A push that still finds "xy"
            // has seen them and may replace them; one that finds "xz" caches those and is refused,
            // and a later push that finds "xz" again goes through.
            const bool seen = kit->cachedFile(name) == error.storedBytes && kit->cachedFileETag(name).empty();
            if (etag != kOverwrite && !seen) {
                kit->cacheFile(name, error.storedBytes, std::nullopt, std::nullopt);
                fail(fetchSignature, *request, kCloudErrorRecordChanged,
                     "not saving " + name + ". the remote record is damaged and was not seen here");
                return;
            }
            record.recordName = name;
            record.recordType = kRecordType;
            // The ordinary policy would not let a new record take the place of the damaged one.
            policy = ck::Database::SavePolicy::IfServerRecordUnchangedOrDamaged;
        } else if (error) {
            // With the cloud copy unknown, the push stops without writing and leaves the cache as
            // it was.
            fail(fetchSignature, *request, kCloudErrorPush, "error pre-fetching to save " + name + ". " + describe(error));
            return;
        } else {
            // With a local etag "a1" and a remote tag "a2" the push is refused. An empty etag
            // differs from any tag, so a copy never seen here is not replaced either.
            if (etag != kOverwrite && fetched->changeTag != etag) {
                // Cached before the request ends, so whoever sees the code can already read the
                // cloud copy and its new etag.
                KCloudKit::shared()->cacheRecord(*fetched);
                fail(fetchSignature, *request, kCloudErrorRecordChanged,
                     "not saving " + name + ". remote etag " + fetched->changeTag + " differs from local " + etag);
                return;
            }
            // Continuing from the fetched record keeps its other fields and its change tag, which
            // the save policy compares.
            record = std::move(*fetched);
        }
        record.fields["data"] = data;
        database->saveRecord(
            std::move(record), policy,
            [request, name, etag](std::optional<ck::Record> saved, ck::Error error) {
                const char* saveSignature = "void ckw_create_request_push_file_block_invoke_3(void)";
                // Another device saved between the two steps; the record handed back is the
                // store's copy, treated like a mismatch found at the fetch.
                if (error.code == ck::ErrorCode::ServerRecordChanged && saved) {
                    KCloudKit::shared()->cacheRecord(*saved);
                    fail(saveSignature, *request, kCloudErrorRecordChanged,
                         "not saving " + name + ". remote etag " + saved->changeTag + " differs from local " + etag);
                    return;
                }
                if (error || !saved) {
                    fail(saveSignature, *request, kCloudErrorPush, "error saving " + name + ". " + describe(error));
                    return;
                }
                // Caches the new change tag along with the data. With the old tag, this device's
                // next unforced push would be refused because of its own save.
                KCloudKit::shared()->cacheRecord(*saved);
                platformLog(saveSignature, "file %s push done", name.c_str());
                request->decPending();
            });
    });
}

std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> list;
    std::stringstream stream(names);
    std::string name;
    while (std::getline(stream, name, ',')) {
        // Empty names are skipped and the last one needs no comma after it: "slot_1,,slot_2" gives
        // two names.
        if (!name.empty()) list.push_back(name);
    }
    return list;
}

void pullFlow(ck::Database* database, std::shared_ptr<KRequest> request, const std::string& names) {
    const char* signature = "void ckw_create_request_pull_files_block_invoke(void)";
    if (database == nullptr) {
        fail(signature, *request, kCloudErrorNoDatabase,
             "could not get the db or container named " + KCloudKit::shared()->getContainerName());
        return;
    }
    const std::vector<std::string> list = splitNames(names);
    // Set before the first fetch, so an early answer cannot finish the request while other names
    // are still to be asked for. Three slots give 3, and each answer takes off one.
    request->setPending(static_cast<int>(list.size()));
    for (const std::string& name : list) {
        database->fetchRecord(name, [request, name](std::optional<ck::Record> record, ck::Error error) {
            const char* fetchSignature = "void ckw_create_request_pull_files_block_invoke_2(void)";
            KCloudKit* kit = KCloudKit::shared();
            if (error.code == ck::ErrorCode::RecordDamaged) {
                // The store answered: this slot's copy is damaged, which the
                // save game judges from its bytes and keeps before anything
                // replaces them. No change tag goes with them, so no push
                // takes them for a copy it has seen.
                platformLog(fetchSignature, "pulled file %s is damaged", name.c_str());
                kit->cacheFile(name, error.storedBytes, std::nullopt, std::nullopt);
            } else if (error) {
                // Done for a missing record and for a failed fetch alike, so a stale copy is not
                // offered as the cloud's.
                kit->uncacheFile(name);
                // A slot that was never saved is a normal answer, so it sets no error code and the
                // pull can still succeed.
                if (error.code == ck::ErrorCode::UnknownItem) {
                    platformLog(fetchSignature, "pulled file not found %s", name.c_str());
                } else {
                    // Marks the whole request as failed, though the other names are still fetched
                    // and cached.
                    fail(fetchSignature, *request, kCloudErrorPull, "error pulling " + name + ". " + describe(error));
                }
            } else {
                // Null when the record has no such field, hence the check before comparing.
                const std::string* data = record->stringField("data");
                // The old deletion marker: a deleted record leaves no copy.
                if (data && *data == "{deleted:true}") {
                    kit->uncacheFile(name);
                } else {
                    // The JSON marker written by a logical deletion does not match that old text,
                    // so it is cached like any copy and its deletion time stays readable.
                    kit->cacheRecord(*record);
                }
            }
            // Reached by failed and missing names too; otherwise the count would never run out.
            request->decPending();
        });
    }
}

// Removes the record without comparing change tags, so a copy this device has not seen is deleted
// as well.
void deleteFlow(ck::Database* database, std::shared_ptr<KRequest> request, std::string name) {
    const char* signature = "void ckw_create_request_delete_file_block_invoke(void)";
    if (database == nullptr) {
        fail(signature, *request, kCloudErrorNoDatabase, "could not get the default container or db");
        return;
    }
    database->deleteRecord(name, [request, name](ck::Error error) {
        const char* deleteSignature = "void ckw_create_request_delete_file_block_invoke_2(void)";
        if (error) {
            fail(deleteSignature, *request, kCloudErrorDelete, "error deleting " + name + ". " + describe(error));
            return;
        }
        // The service uncached the slot when it asked for the deletion, but a pull answered since
        // then may have cached it again.
        KCloudKit::shared()->uncacheFile(name);
        platformLog(deleteSignature, "cloud slot %s deleted", name.c_str());
        request->decPending();
    });
}

}  // namespace

bool ckw_initialize(const char* container) {
    platformLog("bool ckw_initialize(const char *)", "init %s", text(container).c_str());
    KCloudKit* kit = KCloudKit::shared();
    // Must come before checkAccount, which dereferences the private database.
    kit->openContainer(text(container));
    observeNotices();
    // Asked for after the observers are in place, so that the outcome of the registration is
    // logged.
    uik::Application::sharedApplication().registerForRemoteNotifications();
    checkAccount(*kit->privateDatabase());
    // Returned before the account check has answered; ckw_is_available tells when the database can
    // be used.
    return true;
}

int ckw_create_request_push_file(const char* name, const char* data, const char* etag) {
    platformLog("int ckw_create_request_push_file(const char *, const char *, const char *)", "pushing file %s",
           text(name).c_str());
    // Made before the flow starts, so that even a missing database has a request to record its
    // error on and the caller still gets an id to poll.
    std::shared_ptr<KRequest> request = KRequestManager::shared()->createRequestWithType(kCloudRequestPush);
    pushFlow(KCloudKit::shared()->privateDatabase(), request, text(name), text(data), text(etag));
    return request->getId();
}

int ckw_create_request_pull_files(const char* names) {
    platformLog("int ckw_create_request_pull_files(const char *)", "pulling files %s", text(names).c_str());
    std::shared_ptr<KRequest> request = KRequestManager::shared()->createRequestWithType(kCloudRequestPull);
    // One id stands for the whole list, and its request ends when the last name is answered.
    pullFlow(KCloudKit::shared()->privateDatabase(), request, text(names));
    return request->getId();
}

int ckw_create_request_delete_file(const char* name) {
    platformLog("int ckw_create_request_delete_file(const char *)", "deleting slot %s", text(name).c_str());
    std::shared_ptr<KRequest> request = KRequestManager::shared()->createRequestWithType(kCloudRequestDelete);
    deleteFlow(KCloudKit::shared()->privateDatabase(), request, text(name));
    return request->getId();
}

void ckw_uncache_file(const char* name) {
    platformLog("void ckw_uncache_file(const char *)", "uncaching %s", text(name).c_str());
    KCloudKit::shared()->uncacheFile(text(name));
}

void ckw_shutdown() {
    // Cleared first, so the service already reads as unavailable while the remaining work is
    // finished.
    KCloudKit::shared()->available.store(false);
    // Nothing watches the store for a service that is gone; the work already
    // asked for is finished first.
    KCloudKit::shared()->closeDatabase();
}

int ckw_is_available() {
    return KCloudKit::shared()->available.load() ? 1 : 0;
}

int ckw_get_request_status(int id) {
    // The number goes unchanged into ServiceRequest's state, so it must keep to that class's
    // meanings: 1 in progress, 0 done, -1 unknown id, otherwise an error code.
    return KRequestManager::shared()->getRequestStatus(id);
}

void ckw_delete_request(int id) {
    KRequestManager::shared()->deleteRequest(id);
}

std::string ckw_get_cached_file(const char* name) {
    return KCloudKit::shared()->cachedFile(text(name));
}

std::string ckw_get_cached_file_etag(const char* name) {
    // Empty also for a damaged copy, which is cached without a tag, so an empty etag does not
    // prove that nothing is cached.
    return KCloudKit::shared()->cachedFileETag(text(name));
}

double ckw_get_cached_file_date(const char* name) {
    return KCloudKit::shared()->cachedFileDate(text(name));
}

double ckw_get_last_change_epoch() {
    return KCloudKit::shared()->lastChangeEpoch.load();
}
