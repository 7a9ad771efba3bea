/*
 * Checks the task pool by letting worker threads and the test's own thread meet through promises,
 * atomics and scheduler updates. Work is enqueued with a type, an optional callback and a
 * parameter; the work runs on a worker, while the callback waits until the test calls the
 * Director's scheduler. Blocking a task on a future makes the interesting moments repeatable, for
 * example a pool destroyed while one task runs and another waits. Tasks and callbacks capture
 * locals by reference, so a test has to see them finished or dropped before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace {

using engine::AsyncTaskPool;
using TaskType = engine::AsyncTaskPool::TaskType;

class AsyncTaskPoolTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler = engine::Director::getInstance()->getScheduler(); }
    // A pool left over would carry its queued tasks into the next test, whose locals are different
    // ones.
    void TearDown() override { AsyncTaskPool::destroyInstance(); }

    // Runs scheduler updates until `done` holds; posted functions run at the
    // end of an update.
    template <class Done>
    bool updateUntil(Done done) {
        // Checks before the first update, then sleeps about a millisecond between tries, so a
        // callback that never comes fails after some ten seconds instead of hanging. Each update
        // passes 0 seconds, so no scheduler time goes by.
        for (int i = 0; i < 10000 && !done(); ++i) {
            scheduler->update(0.0f);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    engine::Scheduler* scheduler = nullptr;
};

TEST_F(AsyncTaskPoolTest, TasksRunOnAWorkerAndCallbacksComeBackOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::promise<std::thread::id> taskThread;
    std::thread::id callbackThread;
    int parameter = 42;
    int* seenParameter = nullptr;

    AsyncTaskPool::getInstance()->enqueue(
        TaskType::TASK_IO,
        [&](void* param) {
            callbackThread = std::this_thread::get_id();
            seenParameter = static_cast<int*>(param);
        },
        &parameter, [&] { taskThread.set_value(std::this_thread::get_id()); });

    // Blocks until the task has run on its worker. The next check therefore shows that a finished
    // task alone does not bring its callback.
    EXPECT_NE(taskThread.get_future().get(), mainThread);
    EXPECT_EQ(seenParameter, nullptr) << "callbacks wait for a scheduler update";
    ASSERT_TRUE(updateUntil([&] { return seenParameter != nullptr; }));
    EXPECT_EQ(seenParameter, &parameter);
    EXPECT_EQ(callbackThread, mainThread);
}

TEST_F(AsyncTaskPoolTest, TasksOfOneTypeRunOneAtATimeInOrder) {
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::string> calledBack;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    // The callbacks receive pointers to these strings, so the strings must outlive the update that
    // runs the last callback.
    static std::string names[] = {"A", "B", "C"};

    for (std::string& name : names) {
        AsyncTaskPool::getInstance()->enqueue(
            TaskType::TASK_IO,
            [&](void* param) { calledBack.push_back(*static_cast<std::string*>(param)); }, &name,
            [&, task = name] {
                // fetch_add answers the count before adding: 0 for a task running alone, 1 or more
                // if another task is still inside.
                if (running.fetch_add(1) != 0) overlapped = true;
                // Holds the task open for a while, so that a second worker on the same type would
                // be caught overlapping.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                {
                    // The lock keeps the vector intact even if tasks do overlap; calledBack needs
                    // none, because callbacks run on the test's thread.
                    std::lock_guard<std::mutex> guard(mutex);
                    ran.push_back(task);
                }
                running.fetch_sub(1);
            });
    }
    ASSERT_TRUE(updateUntil([&] { return calledBack.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(calledBack, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(overlapped);
}

TEST_F(AsyncTaskPoolTest, ABlockedTypeDoesNotHoldUpAnother) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> otherRan;

    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    pool->enqueue(TaskType::TASK_IO, nullptr, nullptr, [released] { released.wait(); });
    pool->enqueue(TaskType::TASK_NETWORK, nullptr, nullptr, [&] { otherRan.set_value(); });

    // The first task is still blocked here. If both types shared one worker, this wait would time
    // out and fail.
    EXPECT_EQ(otherRan.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Must come before TearDown: destroying the pool lets the running task finish, and this one
    // finishes only once released.
    release.set_value();
}

// Destroying the pool drops the tasks still waiting (their task objects are
// thrown away under the queue's lock) and lets the running one finish.
TEST_F(AsyncTaskPoolTest, DestroyingThePoolDropsWaitingTasksAndFinishesTheRunningOne) {
    std::promise<void> started;
    std::promise<void> dropped;
    std::shared_future<void> droppedSeen = dropped.get_future().share();
    bool runningFinished = false;
    bool runningCalledBack = false;
    bool waitingRan = false;
    bool waitingCalledBack = false;

    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    pool->enqueue(
        TaskType::TASK_IO, [&](void*) { runningCalledBack = true; }, nullptr,
        [&, droppedSeen] {
            started.set_value();
            // Bounded, so that a pool that never drops fails instead of hanging.
            droppedSeen.wait_for(std::chrono::seconds(30));
            runningFinished = true;
        });
    // Without this wait the first task might still be queued when the pool is destroyed, and would
    // be dropped instead of finished.
    started.get_future().wait();

    // The promise is kept only by the waiting task: it is fulfilled when that
    // task object is destroyed.
    auto signalDropped = std::shared_ptr<void>(nullptr, [&](void*) { dropped.set_value(); });
    pool->enqueue(
        TaskType::TASK_IO, [&](void*) { waitingCalledBack = true; }, nullptr,
        [&, signalDropped] { waitingRan = true; });
    // Leaves the queued task with the last reference. A shared_ptr to null still runs its deleter,
    // so destroying that task fulfils the promise.
    signalDropped.reset();

    AsyncTaskPool::destroyInstance();
    // A wait of zero seconds only asks for the state: the drop must already have happened when
    // destroyInstance returns.
    EXPECT_EQ(droppedSeen.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(runningFinished);
    EXPECT_FALSE(waitingRan);

    scheduler->update(0.0f);
    EXPECT_TRUE(runningCalledBack) << "the running task's callback is still posted";
    EXPECT_FALSE(waitingCalledBack);
}

TEST_F(AsyncTaskPoolTest, AnUnknownTaskTypeIsRefused) {
    bool ran = false;
    // One value above and one below the valid types, so both ends of the range check are
    // exercised.
    AsyncTaskPool::getInstance()->enqueue(3, nullptr, nullptr, [&] { ran = true; });
    AsyncTaskPool::getInstance()->enqueue(-1, nullptr, nullptr, [&] { ran = true; });
    AsyncTaskPool::destroyInstance();
    EXPECT_FALSE(ran);
}

}  // namespace
