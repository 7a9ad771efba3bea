/*
 * Runs the real program as a separate process and checks the result through a second ck::Database
 * opened on the same store folder. The order matters: the folder is made, the test's device
 * subscribes, the program runs to its end, and only then is the record fetched and the change
 * notice awaited.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>

#include "game/services/CloudSaveJson.h"
#include "game/services/ServicesController.h"
#include "system/cloudkit/Database.h"
#include "system/cloudkit/Notification.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// A headless run with cloud saving on (the default) that wins a stage and
// quits right after: the save it made reaches the store as slot_1 in JSON
// before the process ends, and another device watching the store hears of
// it.
TEST(CloudSaveProgram, TheRunsSaveReachesTheStoreAndAnotherDevice) {
    test::TempDir writable;
    // The program gets the same writable folder through VELMORA_WRITABLE_DIR, so both devices meet
    // only if its store lies at this very path.
    const std::string store = writable.str() + "cloudkit/" + ServicesController::cloudContainer();
    std::filesystem::create_directories(store);

    ck::Database otherDevice(store);
    std::mutex mutex;
    std::condition_variable told;
    std::string toldOf;
    otherDevice.setNotificationHandler([&](const fnd::Object& payload) {
        const auto notice = ck::notificationFromRemoteNotificationDictionary(payload);
        std::lock_guard<std::mutex> lock(mutex);
        if (notice && notice->recordName) toldOf = *notice->recordName;
        told.notify_all();
    });
    std::promise<ck::Error> subscribed;
    otherDevice.saveSubscription({"all-query-changes", "slot", 7, true}, [&](ck::Error e) { subscribed.set_value(e); });
    // Waiting here puts the subscription in place before the program writes its save.
    ASSERT_FALSE(subscribed.get_future().get());

    const test::ProgramRun run = test::runProgram("VELMORA_WRITABLE_DIR=" + writable.str() + " " + VELMORA_PROGRAM +
                                                      " --headless --frames 200 --stage testland 1 --end-stage win",
                                                  writable.str() + "output.txt");
    ASSERT_EQ(run.status, 0) << run.output;

    std::optional<ck::Record> record;
    otherDevice.fetchRecord("slot_1", [&](std::optional<ck::Record> found, ck::Error) { record = std::move(found); });
    // The fetch answers through a callback, so record is read only once the database is idle.
    otherDevice.waitUntilIdle();
    ASSERT_TRUE(record) << "no slot_1 in " << store;
    const std::string* data = record->stringField("data");
    ASSERT_NE(data, nullptr);
    const engine::ValueMap slot = jsonToValueMap(*data);
    EXPECT_FALSE(slot.empty()) << *data;
    EXPECT_EQ(slot.count("rev_id"), 1u);
    EXPECT_EQ(slot.count("last_save_epoch"), 1u);

    std::unique_lock<std::mutex> lock(mutex);
    // The predicate also covers a notice that came during the run, before this wait. After 5 s
    // without one, toldOf is still empty and the check below fails.
    told.wait_for(lock, std::chrono::seconds(5), [&] { return !toldOf.empty(); });
    EXPECT_EQ(toldOf, "slot_1");
}

}  // namespace
