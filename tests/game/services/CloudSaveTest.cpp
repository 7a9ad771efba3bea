/*
 * Runs the cloud-save service against a record database kept in a directory, from a push, pull or
 * deletion down to the stored record and the cached copy. start() opens the container and creates
 * the services; a test then begins a request with keepState() as its callback, and finish() drains
 * the database and polls the controller in turn until the request is gone. A Device opens a second
 * Database on the same directory, so its writes act as another device's. The controller,
 * KCloudKit, the request registry, the slot reader and the clock are shared by the whole process,
 * which is why SetUp and TearDown reset them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "game/services/CloudSaveJson.h"
#include "game/services/ServiceCloudSaveApple.h"
#include "game/services/ServiceRequest.h"
#include "game/services/ServicesController.h"
#include "game/services/platform/CloudKitWrapper.h"
#include "game/services/platform/KCloudKit.h"
#include "game/services/platform/KRequest.h"
#include "system/cloudkit/Database.h"
#include "system/foundation/OperationQueue.h"
#include "system/foundation/PropertyList.h"
#include "system/uikit/Application.h"
#include "system/uikit/NotificationCenter.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Passes remote notifications on as the application controller does.
class ForwardingDelegate : public uik::ApplicationDelegate {
public:
    void didReceiveRemoteNotification(const fnd::Object& userInfo) override {
        // The name is a plain string, so it has to match the one observers register under letter
        // for letter.
        uik::NotificationCenter::defaultCenter().postNotificationName("kcloudkitDidReceiveRemoteNotification", this,
                                                                      userInfo);
    }
};

// gtest builds a new fixture object for each test, so slots, lastState and the directory start
// fresh; the singletons do not.
class CloudSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path comes first, so that files opened later in the test land in this test's own
        // directory.
        engine::FileUtils::getInstance()->setWritablePath(writable.str());
        ServicesController::destroyInstance();
        KCloudKit::shared()->resetForTesting();
        KRequestManager::shared()->removeAllRequests();
        // The reader captures the fixture, so TearDown has to clear it. A slot missing from
        // `slots` reads as an empty map.
        ServiceCloudSave::setSlotReader([this](int slot) {
            auto it = slots.find(slot);
            return it == slots.end() ? ValueMap() : it->second;
        });
        uik::Application::sharedApplication().launch(&delegate);
    }
    void TearDown() override {
        // The services go before the container they work on is reset.
        ServicesController::destroyInstance();
        KCloudKit::shared()->resetForTesting();
        ServiceRequest::setClockForTesting(nullptr);
        ServiceCloudSave::setSlotReader(nullptr);
        // Blocks still queued by this test run now, so that none is left over for the next one.
        fnd::OperationQueue::mainQueue()->runPendingOperations();
        uik::Application::sharedApplication().reset();
    }

    // The service, started on an account of the given status.
    ServiceCloudSave* start(ck::AccountStatus status = ck::AccountStatus::Available) {
        // The container is opened before the services exist, because the account status has to be
        // in place when the service starts and reads it. Operations begun at the start are then
        // drained.
        KCloudKit::shared()->openContainer(ServicesController::cloudContainer());
        database().setAccountStatus(status);
        ServicesController::getInstance()->createServices();
        database().waitUntilIdle();
        return dynamic_cast<ServiceCloudSave*>(ServicesController::getInstance()->getService(ServiceCloudSave::kType));
    }
    // Needs an open container: the pointer is dereferenced unchecked, so finish() tests it first.
    static ck::Database& database() { return *KCloudKit::shared()->privateDatabase(); }

    // Polls until the request has called back; answers its state.
    int finish(ServiceRequest* request) {
        // A null request, such as pushSlot() gives for an empty slot, answers -100, which is also
        // what lastState holds before a callback has run.
        if (request == nullptr) return -100;
        // The id is taken up front because polling can destroy the request, after which the
        // pointer must not be used.
        const int id = request->getId();
        ServiceCloudSave* cloud = cloudService();
        // The limit of 50 rounds keeps a request that never ends from hanging the test. Draining
        // the database before each poll means that the poll finds the answer ready.
        for (int i = 0; i < 50 && cloud->hasRequest(id); ++i) {
            if (KCloudKit::shared()->privateDatabase()) database().waitUntilIdle();
            ServicesController::getInstance()->update(ServicesController::kPollInterval);
        }
        return lastState;
    }
    static ServiceCloudSave* cloudService() {
        return dynamic_cast<ServiceCloudSave*>(ServicesController::getInstance()->getService(ServiceCloudSave::kType));
    }
    ServiceCloudSave::Callback keepState() {
        // Copies the state out while the request still exists; finish() reads it after the request
        // has gone.
        return [this](ServiceRequest* r) { lastState = r->getState(); };
    }

    // A second device on the same account.
    struct Device {
        explicit Device(const std::string& directory) : db(directory) {}
        // Saves whatever the stored record's tag is, and answers the new change tag, or an empty
        // string if the save failed. The callback writes to a local by reference, so the wait
        // before the return is essential.
        std::string write(const std::string& name, const std::string& data, const std::string& type = "slot") {
            ck::Record record;
            record.recordName = name;
            record.recordType = type;
            record.fields["data"] = data;
            std::string tag;
            db.saveRecord(record, ck::Database::SavePolicy::AllKeys,
                          [&](std::optional<ck::Record> saved, ck::Error) { tag = saved ? saved->changeTag : ""; });
            db.waitUntilIdle();
            return tag;
        }
        // Answers no value when the record does not exist, which is how the tests check a
        // deletion.
        std::optional<ck::Record> read(const std::string& name) {
            std::optional<ck::Record> found;
            db.fetchRecord(name, [&](std::optional<ck::Record> record, ck::Error) { found = std::move(record); });
            db.waitUntilIdle();
            return found;
        }
        ck::Database db;
    };

    test::TempDir writable;
    ForwardingDelegate delegate;
    // The local saves by slot number, as pushSlot() gets them through the slot reader.
    std::map<int, ValueMap> slots;
    int lastState = -100;
};

// Each row pushes "ours" over slot_1 with an etag, against what another
// device stored before the push and, in some rows, between its fetch and its
// save.
TEST_F(CloudSaveTest, PushFollowsTheChangeTag) {
    // Matching is the tag returned by the tablet's own write, Stale one that the record does not
    // have, and Overwrite the word that asks for replacement whatever the tag.
    enum class Tag { Empty, Matching, Stale, Overwrite };
    // A refused push ends with 9399 and leaves the other device's text both stored and cached. In
    // "present, stale tag" the tablet stores "theirs", the push carries "stale-tag", and the cache
    // then holds "theirs". An absent record takes the push with a stale tag too. Overwrite passes
    // over the record that was fetched, but not one written between the fetch and the save.
    const struct {
        const char* name;
        bool present;
        Tag etag;
        bool writeBetween;
        int state;
        const char* cached;
    } cases[] = {
        {"absent, empty tag", false, Tag::Empty, false, 0, "ours"},
        {"absent, stale tag", false, Tag::Stale, false, 0, "ours"},
        {"absent, overwrite", false, Tag::Overwrite, false, 0, "ours"},
        {"absent, written meanwhile", false, Tag::Empty, true, 9399, "between"},
        {"present, empty tag", true, Tag::Empty, false, 9399, "theirs"},
        {"present, matching tag", true, Tag::Matching, false, 0, "ours"},
        {"present, stale tag", true, Tag::Stale, false, 9399, "theirs"},
        {"present, overwrite", true, Tag::Overwrite, false, 0, "ours"},
        {"present, matching, written meanwhile", true, Tag::Matching, true, 9399, "between"},
        {"present, overwrite, written meanwhile", true, Tag::Overwrite, true, 9399, "between"},
    };
    ServiceCloudSave* cloud = start();
    ASSERT_NE(cloud, nullptr);
    Device tablet(database().directory());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without a record, so the tag and text of the row before cannot decide
        // its outcome.
        tablet.db.deleteRecord("slot_1", nullptr);
        tablet.db.waitUntilIdle();
        std::string theirTag;
        if (c.present) theirTag = tablet.write("slot_1", "theirs");
        const std::string etag = c.etag == Tag::Empty      ? ""
                                 : c.etag == Tag::Matching ? theirTag
                                 : c.etag == Tag::Stale    ? "stale-tag"
                                                           : "overwrite";
        // Limits the tablet to one write per row, however many saves the hook sees. It is set
        // before the write, so a save made inside the hook could not start another.
        bool wrote = false;
        database().setBeforeStoreHook([&](const std::string& op, const std::string&) {
            if (op != "save" || !c.writeBetween || wrote) return;
            wrote = true;
            tablet.write("slot_1", "between");
        });
        const double before = cloud->getLastChangeEpoch();
        // The change epoch is compared with a strict "greater than" below, so the clock has to
        // move on a little first.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(finish(cloud->pushFile("slot_1", "ours", etag, keepState())), c.state);
        // The hook refers to locals of this row and must be gone before they are.
        database().setBeforeStoreHook(nullptr);

        const auto stored = tablet.read("slot_1");
        ASSERT_TRUE(stored);
        EXPECT_EQ(ckw_get_cached_file("slot_1"), c.cached);
        // This holds after a refusal too: the cache then has the tag of the record that won, not
        // the one the push was sent with.
        EXPECT_EQ(cloud->getCachedSlotETag(1), stored->changeTag);
        EXPECT_EQ(*stored->stringField("data"), c.state == 0 ? "ours" : c.cached);
        EXPECT_GT(cloud->getCachedSlotDate(1), 0);
        EXPECT_GT(cloud->getLastChangeEpoch(), before);
    }
}

TEST_F(CloudSaveTest, InjectedFaultsEndWithTheirCodes) {
    ServiceCloudSave* cloud = start();
    // The code names the operation that failed, not the fault: the same network failure gives 9302
    // for a push, 9303 for a pull and 9304 for a deletion.
    const struct {
        const char* name;
        // A function rather than a request, so that the request starts inside the loop, after the
        // fault has been armed.
        std::function<ServiceRequest*()> start;
        int state;
    } cases[] = {
        {"push", [&] { return cloud->pushFile("slot_1", "ours", "", keepState()); }, 9302},
        {"pull", [&] { return cloud->cacheSlots(keepState()); }, 9303},
        {"delete", [&] { return cloud->deleteSlot(1, keepState(), false); }, 9304},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Just one operation fails, so the expected code also shows that the request is not
        // retried into a success.
        database().failNextOperations(ck::ErrorCode::NetworkFailure, 1);
        EXPECT_EQ(finish(c.start()), c.state);
    }
    // Without a database nothing can even start.
    KCloudKit::shared()->resetForTesting();
    // Availability is set by hand so that the missing database decides the outcome. finish() has
    // nothing to drain here and only polls.
    KCloudKit::shared()->available = true;
    EXPECT_EQ(finish(cloud->pushFile("slot_1", "ours", "", keepState())), 9301);
}

TEST_F(CloudSaveTest, PullCachesWhatExistsAndUncachesTheRest) {
    ServiceCloudSave* cloud = start();
    Device tablet(database().directory());
    tablet.write("slot_2", R"({"rev_id":"two"})");
    // Slots 1 and 3 get cached copies without having records, so the pull has to empty them, date
    // and tag included.
    for (const char* name : {"slot_1", "slot_3"}) KCloudKit::shared()->cacheFile(name, "stale", "t", 1.0);
    // A set, because neither the order of the fetches nor a repeated one matters here.
    std::set<std::string> fetched;
    database().setBeforeStoreHook([&](const std::string& op, const std::string& name) {
        if (op == "fetch") fetched.insert(name);
    });

    EXPECT_EQ(finish(cloud->cacheSlots(keepState())), 0);
    EXPECT_EQ(fetched, (std::set<std::string>{"slot_1", "slot_2", "slot_3"}));
    EXPECT_TRUE(cloud->getCachedSlot(1).empty());
    EXPECT_EQ(cloud->getCachedSlot(2).at("rev_id").asString(), "two");
    EXPECT_TRUE(cloud->getCachedSlot(3).empty());
    EXPECT_EQ(cloud->getCachedSlotDate(3), 0);
    EXPECT_EQ(cloud->getCachedSlotETag(3), "");

    // One fetch fails: the pull ends with 9303, the others still cache.
    tablet.write("slot_3", R"({"rev_id":"three"})");
    database().failNextOperations(ck::ErrorCode::NetworkFailure, 1);
    EXPECT_EQ(finish(cloud->cacheSlots(keepState())), 9303);
    // The request may have ended at the failure with other fetches still under way, so they are
    // drained before the cache is read.
    database().waitUntilIdle();
    EXPECT_EQ(cloud->getCachedSlot(2).at("rev_id").asString(), "two");
    EXPECT_EQ(cloud->getCachedSlot(3).at("rev_id").asString(), "three");

    // The old deletion marker leaves no copy behind.
    tablet.write("slot_2", "{deleted:true}");
    EXPECT_EQ(finish(cloud->cacheSlots(keepState())), 0);
    EXPECT_EQ(ckw_get_cached_file("slot_2"), "");
}

// A record the store cannot read is that slot's damaged copy, not a failed
// pull: its bytes are cached as the slot's text, which no slot reads from,
// and the other slots arrive. A fault of the service itself still fails it.
TEST_F(CloudSaveTest, PullTakesADamagedRecordAsTheSlotsDamagedCopy) {
    // The text stops in the middle of a key, so it cannot be parsed as a record.
    const std::string cut = R"({"recordName":"slot_1","recordType":"slot","fie)";
    // In the last row the fault falls on the fetch of slot 1. Its damaged bytes are therefore
    // never taken over and its text stays empty, while slot 2 still arrives.
    const struct {
        const char* name;
        bool damaged;
        bool networkFails;
        int state;
        const char* slot1;
    } cases[] = {
        {"all good", false, false, 0, R"({"rev_id":"one"})"},
        {"one damaged among good ones", true, false, 0, cut.c_str()},
        {"a network failure", true, true, 9303, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceCloudSave* cloud = start();
        Device tablet(database().directory());
        tablet.write("slot_1", R"({"rev_id":"one"})");
        tablet.write("slot_2", R"({"rev_id":"two"})");
        // Written straight to the record's file, since a save through the Database would store a
        // well-formed record. The temporary stream closes at the end of the statement, so the
        // bytes are on disk before the pull.
        if (c.damaged) std::ofstream(database().directory() + "/slot_1.json", std::ios::binary) << cut;
        if (c.networkFails) database().failNextOperations(ck::ErrorCode::NetworkFailure, 1);

        EXPECT_EQ(finish(cloud->cacheSlots(keepState())), c.state);
        database().waitUntilIdle();
        EXPECT_EQ(cloud->getCachedSlotText(1), c.slot1);
        EXPECT_EQ(cloud->getCachedSlot(1).empty(), c.damaged);
        // A damaged copy has no change tag to offer, so a later push cannot prove by tag which
        // copy it saw.
        if (c.damaged) { EXPECT_EQ(cloud->getCachedSlotETag(1), ""); }
        EXPECT_EQ(cloud->getCachedSlot(2).at("rev_id").asString(), "two");
        // Rebuilds the fixture by hand, so that the next row's service starts with nothing cached.
        // SetUp runs after the last row as well, which leaves a set-up fixture for gtest's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

// A push over a damaged record: only once the damaged bytes are the copy this
// device has (so the save game has judged them and kept them), or when told
// to overwrite; a good record written meanwhile is never replaced.
TEST_F(CloudSaveTest, PushReplacesADamagedRecordOnlyOnceItsBytesWereSeen) {
    const std::string cut = R"({"recordName":"slot_1","recordType":"slot","fie)";
    // The first two rows push with the same empty tag: whether the damaged bytes were pulled
    // beforehand is all that decides between 9399 and 0.
    const struct {
        const char* name;
        bool seen;
        const char* etag;
        bool writeBetween;
        int state;
        std::string stored;  // the record file's bytes afterwards; empty: a record holding "ours"
    } cases[] = {
        {"not seen", false, "", false, 9399, cut},
        {"seen", true, "", false, 0, ""},
        {"not seen, overwrite", false, "overwrite", false, 0, ""},
        {"seen, good record written meanwhile", true, "", true, 9399, "between"},
    };
    ServiceCloudSave* cloud = start();
    Device tablet(database().directory());
    const std::string path = database().directory() + "/slot_1.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncates and damages the file again, because a row that succeeded left a good record in
        // it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;
        // Without this, a copy cached by an earlier row would count as seen.
        cloud->forgetCachedSlot(1);
        if (c.seen) { ASSERT_EQ(finish(cloud->cacheSlots(keepState())), 0); }
        bool wrote = false;
        database().setBeforeStoreHook([&](const std::string& op, const std::string&) {
            if (op != "save" || !c.writeBetween || wrote) return;
            wrote = true;
            // A good record now stands where the damaged one was, so having seen the damaged bytes
            // no longer entitles the push to replace anything.
            tablet.write("slot_1", "between");
        });
        EXPECT_EQ(finish(cloud->pushFile("slot_1", "ours", c.etag, keepState())), c.state);
        database().setBeforeStoreHook(nullptr);

        // The file is read raw because the refused row has to show that the damaged bytes
        // themselves are untouched.
        std::ifstream in(path, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        const auto stored = tablet.read("slot_1");
        if (c.stored == cut) {
            EXPECT_EQ(bytes, cut);
            EXPECT_EQ(cloud->getCachedSlotText(1), cut) << "a refusal brings the damaged copy to be judged";
        } else {
            ASSERT_TRUE(stored);
            EXPECT_EQ(*stored->stringField("data"), c.stored.empty() ? "ours" : c.stored);
        }
    }
}

TEST_F(CloudSaveTest, AnotherDevicesWriteUncachesTheSlot) {
    ServiceCloudSave* cloud = start();
    Device tablet(database().directory());
    tablet.write("slot_3", R"({"rev_id":"old"})");
    // The notice of this first write comes and goes before the slot is cached.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    fnd::OperationQueue::mainQueue()->runPendingOperations();
    EXPECT_EQ(finish(cloud->cacheSlots(keepState())), 0);
    ASSERT_FALSE(cloud->getCachedSlot(3).empty());
    const double before = cloud->getLastChangeEpoch();

    tablet.write("slot_3", R"({"rev_id":"new"})");
    // The notice arrives in its own time and is handled on the main queue, which this loop has to
    // run itself. It looks every 10 ms and gives up after 5 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!cloud->getCachedSlot(3).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        fnd::OperationQueue::mainQueue()->runPendingOperations();
    }
    EXPECT_TRUE(cloud->getCachedSlot(3).empty());
    EXPECT_GT(cloud->getLastChangeEpoch(), before);
}

TEST_F(CloudSaveTest, AvailabilityFollowsTheAccount) {
    // An account that could not be determined counts as available; of these three statuses only
    // NoAccount turns the service off.
    const struct {
        ck::AccountStatus status;
        bool available;
    } cases[] = {
        {ck::AccountStatus::Available, true},
        {ck::AccountStatus::NoAccount, false},
        {ck::AccountStatus::CouldNotDetermine, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        ServiceCloudSave* cloud = start(c.status);
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->isAvailable(), c.available);
        // The next start() needs a new controller and container, or it would meet the service made
        // for the previous status.
        ServicesController::destroyInstance();
        KCloudKit::shared()->resetForTesting();
    }
    ValueMap empty;
    ServiceCloudSaveApple bare;
    // With an empty map and no container open, init() answers false.
    EXPECT_FALSE(bare.init(empty));
}

TEST_F(CloudSaveTest, SlotsTravelAsJson) {
    // `json` is the text for the value and `back` is what it reads as, which may differ in type.
    // 0.1f is widened to a double and printed with the digits it then has. 5u returns as an int,
    // while 3000000000 exceeds the largest int, 2147483647, and stays unsigned. 2.0 keeps its
    // decimal point, so it returns as a double.
    const struct {
        const char* name;
        Value value;
        const char* json;
        Value back;
    } cases[] = {
        {"float", Value(0.1f), "0.10000000149011612", Value(0.10000000149011612)},
        {"half", Value(0.5f), "0.5", Value(0.5)},
        {"small unsigned", Value(5u), "5", Value(5)},
        {"large unsigned", Value(3000000000u), "3000000000", Value(3000000000u)},
        {"integral double", Value(2.0), "2.0", Value(2.0)},
        {"none", Value(), "null", Value()},
        {"text", Value("a\"b"), R"("a\"b")", Value("a\"b")},
        {"nested", Value(ValueVector{Value(true), Value(ValueMap{{"n", Value(-3)}})}), R"([true,{"n":-3}])",
         Value(ValueVector{Value(true), Value(ValueMap{{"n", Value(-3)}})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = valueMapToJson({{"k", c.value}});
        EXPECT_EQ(json, std::string(R"({"k":)") + c.json + "}");
        const ValueMap back = jsonToValueMap(json);
        ASSERT_EQ(back.count("k"), 1u);
        EXPECT_EQ(back.at("k").getType(), c.back.getType());
        EXPECT_EQ(back.at("k"), c.back);
    }
    // Of two equal keys the first one wins.
    EXPECT_EQ(jsonToValueMap(R"({"a":1,"a":2})").at("a"), Value(1));
    // 5000000000 is above 4294967295, the largest 32-bit unsigned value: the key stays, but its
    // value is of type NONE.
    EXPECT_EQ(jsonToValueMap(R"({"big":5000000000})").at("big").getType(), Value::Type::NONE);
    // Only an object at the top level gives entries; other JSON, broken text and empty text all
    // give an empty map.
    for (const char* bad : {"[1,2]", "3", "\"x\"", "{broken", ""}) EXPECT_TRUE(jsonToValueMap(bad).empty()) << bad;
}

TEST_F(CloudSaveTest, LogicalDeleteUncachesThenPushesAMarker) {
    ServiceCloudSave* cloud = start();
    KCloudKit::shared()->cacheFile("slot_2", R"({"rev_id":"x"})", "t", 5.0);
    // Starts as "unset" so that a hook that never ran cannot pass for an empty cache.
    std::string cachedWhenSent = "unset";
    database().setBeforeStoreHook([&](const std::string& op, const std::string&) {
        if (op == "fetch") cachedWhenSent = ckw_get_cached_file("slot_2");
    });
    // A quarter is exact in binary, so the marker's six decimals come out as .250000.
    ServiceRequest::setClockForTesting([] { return 1700000000.25; });
    ServiceRequest* request = cloud->deleteSlot(2, keepState(), true);
    // Checked before finish(), since the request may not be touched afterwards.
    EXPECT_EQ(request->getName(), "deleteSlot-Logical");
    EXPECT_EQ(finish(request), 0);
    EXPECT_EQ(cachedWhenSent, "");
    Device tablet(database().directory());
    // Compared as text, so even the space after the comma counts.
    const std::string marker = R"({"deleted":true, "last_save_epoch":1700000000.250000})";
    EXPECT_EQ(*tablet.read("slot_2")->stringField("data"), marker);

    // Forced: written over whatever another device stored since.
    tablet.write("slot_2", R"({"rev_id":"tablet"})");
    EXPECT_EQ(finish(cloud->deleteSlot(2, keepState(), true)), 0);
    EXPECT_EQ(*tablet.read("slot_2")->stringField("data"), marker);
    EXPECT_TRUE(cloud->getCachedSlot(2).at("deleted").asBool());

    // With false the record itself is deleted and nothing stays cached, whereas the logical
    // deletion above leaves its marker in both places.
    EXPECT_EQ(finish(cloud->deleteSlot(2, keepState(), false)), 0);
    EXPECT_FALSE(tablet.read("slot_2"));
    EXPECT_EQ(ckw_get_cached_file("slot_2"), "");
}

TEST_F(CloudSaveTest, PushSlotSendsTheSlotAsJsonAndSkipsAnEmptyOne) {
    ServiceCloudSave* cloud = start();
    // The slot is empty, so no request is made and the callback has nothing to report.
    EXPECT_EQ(cloud->pushSlot(1, false, keepState()), nullptr);
    EXPECT_TRUE(cloud->getRequests().empty());

    slots[1] = {{"rev_id", Value("mine")}, {"stars", Value(3)}};
    EXPECT_EQ(finish(cloud->pushSlot(1, false, keepState())), 0);
    Device tablet(database().directory());
    // Compared as maps, so the order of the keys in the stored text does not matter.
    EXPECT_EQ(jsonToValueMap(*tablet.read("slot_1")->stringField("data")), slots[1]);

    // A copy the service wrote before slots were JSON still reads.
    const auto plist = fnd::xmlPropertyListData(fnd::Object::dictionary({{"rev_id", fnd::Object::string("old")}}));
    ASSERT_TRUE(plist);
    // The text is an XML property list and the record type is "Slot", not the "slot" that Device
    // writes by default; neither keeps the pull from finding the record or its entries from being
    // read.
    tablet.write("slot_3", *plist, "Slot");
    EXPECT_EQ(finish(cloud->cacheSlots(keepState())), 0);
    EXPECT_EQ(cloud->getCachedSlot(3).at("rev_id").asString(), "old");
}

}  // namespace
