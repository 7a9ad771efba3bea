/*
 * Drives the slot sync against FakeCloudSave and a substitute save game, checking when pulls
 * start, which cloud copies are adopted, and which status and events result. A test calls sync()
 * or update(), ends the pull with cloud->finish(), and then calls poll(), during which the slots
 * are compared and the finished event is sent. Time is the fixture's `now`, so a time limit is
 * passed by adding to it. Requests left unfinished stay open, which several tests use to look at a
 * sync under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "game/services/SaveSlotsCloudSync.h"
#include "game/services/ServicesController.h"
#include "tests/game/services/FakeCloudSave.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The sync over a cloud whose answers the test gives, with a save game that
// compares copies by their "answer" entry and records what it adopts.
class SaveSlotsCloudSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServicesController::destroyInstance();
        KRequestManager::shared()->removeAllRequests();
        KRequest::resetIdsForTesting();
        ServiceRequest::setClockForTesting([this] { return now; });
        // The fixture keeps only a plain pointer and never deletes the fake; the controller has it
        // from addService() on.
        cloud = new test::FakeCloudSave();
        ServicesController::getInstance()->addService(cloud);
        // The functions are given by position: whether cloud saving is on, reading a local slot,
        // comparing it with the cloud copy, and adopting that copy.
        SaveSlotsCloudSync::setSlotStore({
            [this] { return cloudSaveEnabled; },
            [](int slot) {
                return ValueMap{{"slot", Value(slot)}};
            },
            [](const ValueMap&, const ValueMap& remote) {
                // The cloud copy carries its own verdict, so a test can choose one per slot. A
                // copy without the entry, an empty one included, answers 1.
                auto it = remote.find("answer");
                return it == remote.end() ? 1 : it->second.asInt();
            },
            [this](int slot, const ValueMap&) { adopted.push_back(slot); },
        });
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->setEnabled(true);  // no view: the Director has not enabled it
        for (const char* name :
             {"save_slots_cloud_sync_started", "save_slots_cloud_sync_finished"}) {
            listeners.push_back(
                events->addCustomEventListener(name, [this, name](engine::EventCustom*) {
                    this->events.push_back(name);
                    if (std::string(name) == "save_slots_cloud_sync_finished")
                        finishedStatus.push_back(sync->getStatus());
                }));
        }
        sync = std::make_unique<SaveSlotsCloudSync>();
    }
    void TearDown() override {
        // The sync goes first, while the services and the store it uses still exist.
        sync.reset();
        for (auto* listener : listeners)
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        // The store's functions capture the fixture and must not outlive it, as with the listeners
        // and the clock.
        SaveSlotsCloudSync::setSlotStore({});
        ServicesController::destroyInstance();
        KRequestManager::shared()->removeAllRequests();
        ServiceRequest::setClockForTesting(nullptr);
    }

    // Advances the controller by one full interval, enough for it to poll its requests once.
    void poll() { ServicesController::getInstance()->update(ServicesController::kPollInterval); }
    int count(const std::string& name) const {
        return int(std::count(events.begin(), events.end(), name));
    }

    double now = 5000.0;
    bool cloudSaveEnabled = true;
    test::FakeCloudSave* cloud = nullptr;
    std::unique_ptr<SaveSlotsCloudSync> sync;
    std::vector<int> adopted;
    std::vector<std::string> events;
    std::vector<int> finishedStatus;  // the sync's status at each finished event
    std::vector<engine::EventListenerCustom*> listeners;
};

TEST_F(SaveSlotsCloudSyncTest, ASyncPullsThenTakesOnlyTheCloudCopiesThatWinUnasked) {
    // Of the answers used here only 4 lets a copy be taken without asking; 6 and 2 leave slots 2
    // and 3 alone.
    cloud->cached[1] = {{"answer", Value(4)}};  // the cloud copy wins
    cloud->cached[2] = {{"answer", Value(6)}};  // a conflict: the player decides
    cloud->cached[3] = {{"answer", Value(2)}};  // deleted elsewhere: the player decides
    int done = 0;
    sync->sync(true, [&](ServiceRequest* request) {
        ++done;
        EXPECT_EQ(request->getState(), 0);
    });
    // The state, the status 1 and the started event are all in place when sync() returns, before
    // the pull has ended.
    EXPECT_TRUE(sync->isSyncing());
    EXPECT_EQ(sync->getStatus(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"save_slots_cloud_sync_started"});
    cloud->finish("cacheSlots");
    poll();
    EXPECT_EQ(adopted, std::vector<int>{1});
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(sync->isSyncing());
    EXPECT_EQ(sync->getStatus(), 0);
    EXPECT_EQ(count("save_slots_cloud_sync_finished"), 1);
}

TEST_F(SaveSlotsCloudSyncTest, AFailedPullComparesNothingAndReportsItsCode) {
    // This copy would win if it were compared, so an empty `adopted` shows that the comparison was
    // skipped.
    cloud->cached[1] = {{"answer", Value(4)}};
    sync->sync(true, nullptr);
    cloud->finish("cacheSlots", 9303);
    poll();
    EXPECT_TRUE(adopted.empty());
    EXPECT_EQ(sync->getStatus(), 9303);
    EXPECT_EQ(count("save_slots_cloud_sync_finished"), 1);
}

TEST_F(SaveSlotsCloudSyncTest, SyncsAreDueAfterAMinuteOrAChangeNotice) {
    sync->sync(true, nullptr);
    cloud->finish("cacheSlots");
    poll();
    ASSERT_EQ(cloud->pulls, 1);

    sync->update(0.5f);
    // The first sync ran at 5000, so at 5059 the minute is not yet over.
    now += 59;
    sync->update(0.5f);
    EXPECT_EQ(cloud->pulls, 1) << "none within a minute without a change";

    // 42 is far below the clock's 5059, so what counts is that the value changed since the last
    // sync, not that it is recent.
    cloud->lastChange = 42;  // another device changed a record
    sync->update(0.5f);
    EXPECT_EQ(cloud->pulls, 2) << "the next tick after a change notice";
    cloud->finish("cacheSlots");
    poll();

    // The second pull was at 5059 and the clock now reads 5120, so this one is due by time alone.
    now += 61;
    sync->update(0.5f);
    EXPECT_EQ(cloud->pulls, 3) << "a minute later";
}

TEST_F(SaveSlotsCloudSyncTest, ASecondSyncWhileOneRunsIsNotStarted) {
    sync->sync(true, nullptr);
    sync->sync(true, nullptr);
    // More than a minute passes, yet the sync under way holds the next one back. Without poll()
    // the services do not give up on the request.
    now += 120;
    sync->update(0.5f);
    EXPECT_EQ(cloud->pulls, 1);
    EXPECT_EQ(count("save_slots_cloud_sync_started"), 1);
}

TEST_F(SaveSlotsCloudSyncTest, CancelDropsTheRequestWithoutItsCallbackOrEvent) {
    int done = 0;
    sync->sync(true, [&](ServiceRequest*) { ++done; });
    // Cancelling deletes the request itself, so the poll below finds nothing that could call back;
    // the status becomes -1.
    sync->cancel();
    EXPECT_FALSE(sync->isSyncing());
    EXPECT_EQ(sync->getStatus(), -1);
    EXPECT_EQ(cloud->requestCount(), 0u) << "the request is deleted";
    poll();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(count("save_slots_cloud_sync_finished"), 0);
    sync->sync(true, nullptr);
    EXPECT_EQ(cloud->pulls, 2) << "a new sync may start";
}

TEST_F(SaveSlotsCloudSyncTest, ARequestAbandonedAtTheTimeLimitEndsTheSyncWithAnError) {
    int done = 0;
    sync->sync(true, [&](ServiceRequest*) { ++done; });
    // 121 seconds is past both the services' limit for a request and the minute between syncs, so
    // a single update() ends the old sync and starts the next.
    now += 121;
    poll();  // the services give up on it
    sync->update(0.5f);
    ASSERT_EQ(finishedStatus.size(), 1u);
    // Taken from the event's own record, since getStatus() by now describes the new sync. Statuses
    // from this constant up stand for errors.
    EXPECT_GE(finishedStatus[0], SaveSlotsCloudSync::kCloudUnavailableStatus);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(cloud->pulls, 2) << "the same tick starts the sync that is due";
}

TEST_F(SaveSlotsCloudSyncTest, NothingHappensWithoutAUsableCloud) {
    // Each row switches off one of the two conditions, so the cloud counts as usable only when
    // both hold.
    const struct {
        const char* name;
        bool enabled, available;
    } cases[] = {{"cloud saving off", false, true}, {"service unavailable", true, false}};
    // The rows share one fixture without a reset, so a pull or event in the first would show up in
    // the second as well.
    for (const auto& c : cases) {
        cloudSaveEnabled = c.enabled;
        cloud->available = c.available;
        int done = 0;
        sync->sync(true, [&](ServiceRequest*) { ++done; });
        EXPECT_FALSE(SaveSlotsCloudSync::isCloudAvailable()) << c.name;
        EXPECT_EQ(cloud->pulls, 0) << c.name;
        EXPECT_TRUE(events.empty()) << c.name;
        EXPECT_EQ(done, 0) << c.name;
    }
}

}  // namespace
