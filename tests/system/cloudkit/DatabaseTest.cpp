/*
 * Runs a record store kept in a directory through saves, fetches, deletes and subscriptions, and
 * opens two databases on one temporary directory where a test needs two devices. The helpers save
 * and fetch turn the callback interface into blocking calls by waiting on a promise, so most steps
 * read as a plain sequence. Change tags link those steps: a checked save must carry the tag that
 * the latest stored write was given. Callbacks run on another thread, so tests that gather several
 * results in a vector guard it with a mutex.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "system/cloudkit/Database.h"
#include "system/cloudkit/Notification.h"
#include "system/foundation/Object.h"
#include "tests/support/TempDir.h"

namespace {

// The three fields cover a string, a 64-bit integer and a double, which gives the JSON test one of
// each to keep apart. An empty tag stands for a device that has never seen the stored record.
ck::Record slotRecord(const std::string& data, const std::string& tag = "") {
    ck::Record record;
    record.recordName = "slot_1";
    record.recordType = "Slot";
    record.changeTag = tag;
    record.fields["data"] = data;
    record.fields["version"] = int64_t{1};
    record.fields["epoch"] = 2.5;
    return record;
}

// Holds both callback arguments, because they do not exclude each other: a save refused with
// ServerRecordChanged brings the error and also the stored record.
struct SaveResult {
    std::optional<ck::Record> record;
    ck::Error error;
};

// The callback writes to a promise on this stack frame, which works because the function does not
// return until the value is set. A completion that never came would hang the test rather than fail
// it.
SaveResult save(ck::Database& db, ck::Record record, ck::Database::SavePolicy policy) {
    std::promise<SaveResult> done;
    db.saveRecord(std::move(record), policy, [&](std::optional<ck::Record> r, ck::Error e) {
        done.set_value({std::move(r), e});
    });
    return done.get_future().get();
}

// Tied to the name that slotRecord gives, so a test that needs another record has to call
// fetchRecord with a promise of its own.
SaveResult fetch(ck::Database& db) {
    std::promise<SaveResult> done;
    db.fetchRecord("slot_1", [&](std::optional<ck::Record> r, ck::Error e) { done.set_value({std::move(r), e}); });
    return done.get_future().get();
}

TEST(CloudRecord, JsonKeepsFieldKinds) {
    const auto record = slotRecord("<plist/>", "t1");
    const auto back = ck::recordFromJson(ck::recordToJson(record));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->recordName, "slot_1");
    EXPECT_EQ(back->changeTag, "t1");
    EXPECT_EQ(back->fields, record.fields);
    // In turn: no text, an array where an object belongs, a name that is a number, and a record
    // that is well formed until its field holds a bare 3 with nothing to tell its kind.
    for (const char* bad : {"", "[]", "{\"recordName\":1}", "{\"recordName\":\"a\",\"recordType\":\"b\","
                                                          "\"recordChangeTag\":\"\",\"fields\":{\"x\":3}}"}) {
        EXPECT_FALSE(ck::recordFromJson(bad)) << bad;
    }
}

// Two devices over one store: a save over a record the device has not seen
// is refused with the stored record, and the store keeps the other's write.
TEST(CloudDatabase, SecondDeviceChangeIsRefusedWithTheStoredRecord) {
    test::TempDir dir;
    // The directory is all that the two databases share, so whatever one learns of the other's
    // writes has come through the store.
    ck::Database phone(dir.str());
    ck::Database tablet(dir.str());
    // With nothing stored yet, an empty tag passes the check, and the record handed back carries
    // the tag that later saves must present.
    const auto first = save(phone, slotRecord("phone 1"), ck::Database::SavePolicy::IfServerRecordUnchanged);
    ASSERT_FALSE(first.error);
    ASSERT_FALSE(first.record->changeTag.empty());

    // The tablet never saw the record: creating it again is refused.
    auto refused = save(tablet, slotRecord("tablet 1"), ck::Database::SavePolicy::IfServerRecordUnchanged);
    EXPECT_EQ(refused.error.code, ck::ErrorCode::ServerRecordChanged);
    ASSERT_TRUE(refused.record);
    EXPECT_EQ(*refused.record->stringField("data"), "phone 1");

    // Over the tag it was given it succeeds; the phone's old tag is now stale.
    const auto second =
        save(tablet, slotRecord("tablet 2", refused.record->changeTag), ck::Database::SavePolicy::IfServerRecordUnchanged);
    ASSERT_FALSE(second.error);
    // Each accepted write has to give a new tag. If the tag stayed the same, the phone's save
    // below would pass the check and wipe out "tablet 2".
    EXPECT_NE(second.record->changeTag, first.record->changeTag);
    auto stale = save(phone, slotRecord("phone 2", first.record->changeTag),
                      ck::Database::SavePolicy::IfServerRecordUnchanged);
    EXPECT_EQ(stale.error.code, ck::ErrorCode::ServerRecordChanged);
    // Read back through the phone, whose save was just refused: finding "tablet 2" shows that the
    // refusal wrote nothing.
    EXPECT_EQ(*fetch(phone).record->stringField("data"), "tablet 2");

    // Overwriting ignores the tag.
    EXPECT_FALSE(save(phone, slotRecord("phone 3"), ck::Database::SavePolicy::AllKeys).error);
    EXPECT_EQ(*fetch(tablet).record->stringField("data"), "phone 3");
}

TEST(CloudDatabase, FailuresLeaveTheStoreAsItWas) {
    test::TempDir dir;
    ck::Database db(dir.str());
    const auto first = save(db, slotRecord("kept"), ck::Database::SavePolicy::AllKeys);
    ASSERT_FALSE(first.error);

    // The count of 1 covers just the next save. That save uses AllKeys and would otherwise go
    // through, so the injected error is the one reason for it to fail.
    db.failNextOperations(ck::ErrorCode::NetworkFailure, 1);
    EXPECT_EQ(save(db, slotRecord("lost", first.record->changeTag), ck::Database::SavePolicy::AllKeys).error.code,
              ck::ErrorCode::NetworkFailure);
    db.setAccountStatus(ck::AccountStatus::NoAccount);
    EXPECT_FALSE(db.isAccountAvailable());
    EXPECT_EQ(fetch(db).error.code, ck::ErrorCode::NotAuthenticated);
    // An undetermined account still lets operations run, unlike NoAccount. The fetch that follows
    // also proves that "lost" never reached the store.
    db.setAccountStatus(ck::AccountStatus::CouldNotDetermine);
    EXPECT_EQ(*fetch(db).record->stringField("data"), "kept");

    std::promise<ck::Error> deleted;
    db.deleteRecord("slot_1", [&](ck::Error e) { deleted.set_value(e); });
    // An Error converts to true when something went wrong, so a false value here means that the
    // delete succeeded.
    EXPECT_FALSE(deleted.get_future().get());
    EXPECT_EQ(fetch(db).error.code, ck::ErrorCode::UnknownItem);

    // A record name never reaches the file system as a path.
    auto escape = slotRecord("x");
    escape.recordName = "../outside";
    // Refused even under AllKeys, the policy that otherwise overwrites whatever is stored.
    EXPECT_EQ(save(db, escape, ck::Database::SavePolicy::AllKeys).error.code, ck::ErrorCode::UnknownItem);
}

// A record file cut short is one record's fault: the others answer as
// usual, and the damaged one answers with its bytes so that they can be kept.
TEST(CloudDatabase, DamagedRecordAnswersWithItsBytesAndIsReplacedOnlyOnPurpose) {
    test::TempDir dir;
    ck::Database db(dir.str());
    auto good = slotRecord("good");
    good.recordName = "slot_2";
    ASSERT_FALSE(save(db, good, ck::Database::SavePolicy::AllKeys).error);
    // Forty characters end the JSON before its closing brace, so it cannot be parsed. The file
    // name written next must match the store's own scheme, record name plus ".json", or the fetch
    // would find no damaged record.
    const std::string cut = ck::recordToJson(slotRecord("lost half")).substr(0, 40);
    const std::string path = dir.write("slot_1.json", cut);

    const auto damaged = fetch(db);
    EXPECT_EQ(damaged.error.code, ck::ErrorCode::RecordDamaged);
    EXPECT_EQ(damaged.error.storedBytes, cut);
    EXPECT_FALSE(damaged.record);
    std::promise<SaveResult> other;
    db.fetchRecord("slot_2", [&](std::optional<ck::Record> r, ck::Error e) { other.set_value({std::move(r), e}); });
    const auto fetched = other.get_future().get();
    ASSERT_FALSE(fetched.error);
    EXPECT_EQ(*fetched.record->stringField("data"), "good");

    // A save that checks the tag cannot check it against a damaged record.
    const auto refused = save(db, slotRecord("mine"), ck::Database::SavePolicy::IfServerRecordUnchanged);
    EXPECT_EQ(refused.error.code, ck::ErrorCode::RecordDamaged);
    // Reads the file directly instead of asking the database, which shows that the refused save
    // left the damaged bytes in place.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cut);
    for (const auto policy :
         {ck::Database::SavePolicy::IfServerRecordUnchangedOrDamaged, ck::Database::SavePolicy::AllKeys}) {
        // The damage is written anew in each round, because the save accepted in the first round
        // leaves a readable record behind.
        dir.write("slot_1.json", cut);
        ASSERT_FALSE(save(db, slotRecord("mine"), policy).error);
        EXPECT_EQ(*fetch(db).record->stringField("data"), "mine");
    }
    // Over a readable record the tag still decides.
    EXPECT_EQ(save(db, slotRecord("stale", "old-tag"), ck::Database::SavePolicy::IfServerRecordUnchangedOrDamaged)
                  .error.code,
              ck::ErrorCode::ServerRecordChanged);
}

TEST(CloudDatabase, CompletionsComeFromTheWorkerInOrder) {
    test::TempDir dir;
    ck::Database db(dir.str());
    // The delay makes it likely that later saves are queued while the first is still under way, so
    // the order seen comes from the queue.
    db.setLatency(std::chrono::milliseconds(5));
    std::vector<int> order;
    std::mutex mutex;
    const auto caller = std::this_thread::get_id();
    bool offThread = true;
    for (int i = 0; i < 3; ++i) {
        db.saveRecord(slotRecord(std::to_string(i)), ck::Database::SavePolicy::AllKeys,
                      [&, i](std::optional<ck::Record>, ck::Error) {
                          std::lock_guard<std::mutex> lock(mutex);
                          // Once false it stays false, so a single callback on the calling thread
                          // is enough to fail the test.
                          offThread = offThread && std::this_thread::get_id() != caller;
                          order.push_back(i);
                      });
    }
    // The checks below read order and offThread without the lock, so the three callbacks must be
    // finished first.
    db.waitUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(offThread);
    EXPECT_EQ(*fetch(db).record->stringField("data"), "2");
}

// Each device watches the store for the others' writes; its own writes send
// it nothing. Both ways of watching tell the same.
TEST(CloudDatabase, SubscribedDevicesAreToldOfOtherDevicesWrites) {
    for (const bool polling : {false, true}) {
        SCOPED_TRACE(polling ? "polling" : "watching");
        test::TempDir dir;
        ck::Database phone(dir.str());
        ck::Database tablet(dir.str());
        // Stored before the tablet subscribes, so it must not be reported. It also makes the
        // phone's later write an update instead of a creation.
        ASSERT_FALSE(save(phone, slotRecord("before"), ck::Database::SavePolicy::AllKeys).error);

        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<ck::Notification> notices;
        tablet.setPollingOnly(polling);
        // Runs outside the test's thread, hence the lock. A payload that cannot be read adds no
        // notice but still wakes the waiter, which checks the count again by itself.
        tablet.setNotificationHandler([&](const fnd::Object& payload) {
            auto notice = ck::notificationFromRemoteNotificationDictionary(payload);
            std::lock_guard<std::mutex> lock(mutex);
            if (notice) notices.push_back(*notice);
            arrived.notify_all();
        });
        std::promise<ck::Error> subscribed;
        tablet.saveSubscription({"all-query-changes", "Slot", 7, true}, [&](ck::Error e) { subscribed.set_value(e); });
        // Waits until the subscription is in place; a write made earlier could go unnoticed.
        EXPECT_FALSE(subscribed.get_future().get());

        // Gives up after five seconds and returns the count it has, so a missing notice shows up
        // as a wrong number and not as a hang. The caller must not hold the mutex, since this
        // locks it again.
        auto waitFor = [&](size_t count) {
            std::unique_lock<std::mutex> lock(mutex);
            arrived.wait_for(lock, std::chrono::seconds(5), [&] { return notices.size() >= count; });
            return notices.size();
        };
        ASSERT_FALSE(save(tablet, slotRecord("own write"), ck::Database::SavePolicy::AllKeys).error);
        ASSERT_FALSE(save(phone, slotRecord("phone"), ck::Database::SavePolicy::AllKeys).error);
        // Waiting for the watcher to look again leaves the notice delivered.
        ASSERT_TRUE(tablet.waitUntilWatched());
        {
            // The lock lives in a block of its own so that it is released before the next write,
            // whose notice would need the same mutex in the handler.
            std::lock_guard<std::mutex> lock(mutex);
            // The one notice is for "phone": neither "before", stored ahead of the subscription,
            // nor the tablet's own write may add another.
            EXPECT_EQ(notices.size(), 1u);
        }
        auto other = slotRecord("other type");
        other.recordName = "settings";
        other.recordType = "prefs";
        ASSERT_FALSE(save(phone, other, ck::Database::SavePolicy::AllKeys).error);
        ASSERT_TRUE(tablet.waitUntilWatched());
        {
            std::lock_guard<std::mutex> lock(mutex);
            EXPECT_EQ(notices.size(), 1u) << "a record of another type is not noticed";
        }
        std::promise<ck::Error> deleted;
        phone.deleteRecord("slot_1", [&](ck::Error e) { deleted.set_value(e); });
        EXPECT_FALSE(deleted.get_future().get());
        // The delete is not followed by waitUntilWatched, so its notice may still be on the way
        // and has to be waited for.
        ASSERT_EQ(waitFor(2), 2u);

        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(notices[0].type, ck::NotificationType::Query);
        EXPECT_EQ(notices[0].subscriptionID, "all-query-changes");
        EXPECT_EQ(notices[0].recordName, "slot_1");
        EXPECT_EQ(notices[0].reason, ck::QueryNotificationReason::RecordUpdated);
        EXPECT_EQ(notices[1].reason, ck::QueryNotificationReason::RecordDeleted);
    }
}

TEST(CloudDatabase, AccountStatusAndSubscriptionFollowTheAccount) {
    const struct {
        ck::AccountStatus status;
        bool subscribes;
    } cases[] = {
        {ck::AccountStatus::Available, true},
        {ck::AccountStatus::CouldNotDetermine, true},
        {ck::AccountStatus::NoAccount, false},
    };
    // Just NoAccount refuses a subscription; an undetermined account is treated like an available
    // one. The status query itself must answer in all three cases.
    for (const auto& c : cases) {
        test::TempDir dir;
        ck::Database db(dir.str());
        db.setAccountStatus(c.status);
        std::promise<ck::AccountStatus> answered;
        db.accountStatus([&](ck::AccountStatus status, ck::Error) { answered.set_value(status); });
        EXPECT_EQ(answered.get_future().get(), c.status);
        std::promise<ck::Error> subscribed;
        db.saveSubscription({"s", "slot", 7, true}, [&](ck::Error e) { subscribed.set_value(e); });
        // Negating the error gives true for success, which can then be compared directly with the
        // expected flag.
        EXPECT_EQ(!subscribed.get_future().get(), c.subscribes);
    }
    // A payload without a CloudKit entry is no notice.
    EXPECT_FALSE(ck::notificationFromRemoteNotificationDictionary(fnd::Object::dictionary({})));
    // A payload of the wrong kind altogether must also give nothing, instead of being read as a
    // dictionary.
    EXPECT_FALSE(ck::notificationFromRemoteNotificationDictionary(fnd::Object::string("ck")));
}

}  // namespace
