/*
 * Exercises the overloads of the file utilities that take a callback and do their work off the
 * calling thread. The engine hands each task to a test pool, whose single worker runs tasks in the
 * order they were queued. Results are posted to a second queue, and the callbacks run when the
 * test thread calls pumpUntil. Callbacks capture the test's locals by reference, so each test
 * pumps until its results have arrived before it checks them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/engine/platform/FileUtilsFixture.h"

namespace {

using engine::Data;
using engine::Value;
using engine::ValueMap;

// One worker thread that runs file tasks in order, and a queue of functions
// posted back to the main (test) thread, which `pumpUntil` runs.
class TestTaskPool {
public:
    TestTaskPool() {
        worker_ = std::thread([this] { run(); });
        // Both hooks are global to the engine and capture this pool, so only one pool can be
        // installed at a time and the destructor has to remove them.
        engine::setFileTaskRunner([this](std::function<void()> task) { enqueue(std::move(task)); });
        engine::setMainThreadPoster([this](std::function<void()> f) { post(std::move(f)); });
    }

    // The hooks go first, so that no new work reaches a pool that is shutting down. The join then
    // waits while the worker finishes the tasks already queued; posted functions that were not
    // pumped are dropped.
    ~TestTaskPool() {
        engine::setFileTaskRunner(nullptr);
        engine::setMainThreadPoster(nullptr);
        {
            // The flag is set under the mutex so that the worker cannot test its condition, miss
            // the change and then sleep through the notification.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    // Runs posted functions on this thread until `done` holds (or a generous
    // limit passes, so that a fault fails the test instead of hanging it).
    void pumpUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            std::deque<std::function<void()>> ready;
            {
                std::unique_lock lock(mutex_);
                // The 50 ms cap makes the loop look at the condition and the time limit again even
                // when nothing is posted.
                posted_.wait_for(lock, std::chrono::milliseconds(50),
                                 [this] { return !mainQueue_.empty(); });
                // Taking the whole queue at once lets the functions run without the lock, so a
                // callback may start another operation, which locks the same mutex. The condition
                // is tested again only after the whole batch has run.
                ready.swap(mainQueue_);
            }
            for (auto& f : ready) f();
        }
    }

    std::thread::id workerId() const { return worker_.get_id(); }

private:
    void enqueue(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

    void post(std::function<void()> f) {
        {
            std::lock_guard lock(mutex_);
            mainQueue_.push_back(std::move(f));
        }
        posted_.notify_one();
    }

    void run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
                // The wait ends with an empty queue only when the pool is stopping. Tasks still
                // queued at that point are therefore run before the thread exits.
                if (tasks_.empty()) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // The task runs outside the lock because it posts its result through the same
            // non-recursive mutex.
            task();
        }
    }

    // One mutex guards both queues and the stop flag. The two conditions keep the sides apart:
    // wake_ is for the worker and posted_ is for the pumping thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    std::deque<std::function<void()>> mainQueue_;
    bool stop_ = false;
    std::thread worker_;
};

class FileUtilsOffthreadTest : public test::FileUtilsTest {
protected:
    // As a member of the derived class, the pool is destroyed before the temporary directories in
    // the base, so the worker has stopped before they are removed.
    TestTaskPool pool;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(FileUtilsOffthreadTest, WritesToOnePathFinishInOrder) {
    const std::string path = writable.str() + "slot_1.plist";
    std::vector<std::string> order;
    // The first write is 1 MiB and the second six bytes. If the two ran side by side, the small
    // one could finish first and then be overwritten.
    const std::string big(1 << 20, 'a');
    utils->writeStringToFile(big, path, [&](bool ok) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        order.push_back("first");
    });
    utils->writeStringToFile("second", path, [&](bool ok) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        order.push_back("second");
    });
    // Nothing is delivered before the main thread pumps.
    EXPECT_TRUE(order.empty());
    pool.pumpUntil([&] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(test::readFile(path), "second");
}

TEST_F(FileUtilsOffthreadTest, ReadsResolveOnTheCallingThread) {
    bundle.write("data/a.bin", "bytes");
    utils->setSearchPaths({"data"});
    std::string text;
    Data data;
    bool missingDone = false;
    // The starting value is -2 because -1 is a real answer of getFileSize.
    int64_t size = -2;
    bool exists = false;
    utils->getStringFromFile("a.bin", [&](std::string s) { text = std::move(s); });
    utils->getDataFromFile("a.bin", [&](Data d) { data = std::move(d); });
    utils->getDataFromFile("missing.bin", [&](Data d) {
        EXPECT_TRUE(d.isNull());
        missingDone = true;
    });
    utils->getFileSize("a.bin", [&](int64_t s) { size = s; });
    utils->isFileExist("a.bin", [&](bool e) { exists = e; });
    // The Data result is not waited for by name: its read is queued before the missing one, and
    // the pool keeps that order.
    pool.pumpUntil([&] { return missingDone && size != -2 && exists && !text.empty(); });
    EXPECT_EQ(text, "bytes");
    EXPECT_EQ(data.getSize(), 5);
    EXPECT_EQ(size, 5);
}

TEST_F(FileUtilsOffthreadTest, AnOperationWithoutACallbackStillRuns) {
    const std::string path = writable.str() + "quiet.txt";
    utils->writeStringToFile("quiet", path, nullptr);
    bool after = false;
    // With no callback to observe, a later operation serves as the marker. The single worker
    // reaches it only after the write is done.
    utils->isFileExist(path, [&](bool) { after = true; });
    pool.pumpUntil([&] { return after; });
    EXPECT_EQ(test::readFile(path), "quiet");
}

TEST_F(FileUtilsOffthreadTest, RemoveFileUsesTheSearchPaths) {
    const std::string found = bundle.write("saves/old.plist", "x");
    utils->setSearchPaths({"saves"});
    // A same-named file in the working directory must survive.
    const std::string decoy = writable.write("old.plist", "decoy");
    const auto savedDirectory = std::filesystem::current_path();
    // With the working directory moved here, a removal that used the bare name would delete the
    // decoy instead of the file under the search path.
    std::filesystem::current_path(writable.path());
    // An empty optional means no answer yet, which a plain bool could not tell from a failed
    // removal.
    std::optional<bool> removed;
    std::optional<bool> missing;
    utils->removeFile("old.plist", [&](bool ok) { removed = ok; });
    utils->removeFile("never.plist", [&](bool ok) { missing = ok; });
    pool.pumpUntil([&] { return removed && missing; });
    // The working directory belongs to the whole process, so it is restored before the checks, and
    // only after both removals have finished.
    std::filesystem::current_path(savedDirectory);
    EXPECT_TRUE(std::filesystem::exists(decoy));
    EXPECT_TRUE(*removed);
    EXPECT_FALSE(*missing);
    EXPECT_FALSE(std::filesystem::exists(found));
}

TEST_F(FileUtilsOffthreadTest, WritersWorkOnTheirOwnCopies) {
    ValueMap map{{"keep", Value(1)}, {"none", Value()}};
    std::optional<bool> written;
    utils->writeValueMapToFile(map, writable.str() + "m.plist", [&](bool ok) { written = ok; });
    pool.pumpUntil([&] { return written.has_value(); });
    EXPECT_TRUE(*written);
    // The null entry is left out of the file, which holds one entry, but the caller's map still
    // has both.
    EXPECT_EQ(map.count("none"), 1u);
    EXPECT_EQ(utils->getValueMapFromFile(writable.str() + "m.plist").size(), 1u);

    std::optional<bool> vectorWritten;
    // The vector is a temporary that is gone after this statement, so the queued task needs its
    // own copy. Unlike the map, a vector with a null element makes the write fail.
    utils->writeValueVectorToFile({Value(1), Value()}, writable.str() + "v.plist",
                                  [&](bool ok) { vectorWritten = ok; });
    pool.pumpUntil([&] { return vectorWritten.has_value(); });
    EXPECT_FALSE(*vectorWritten);
}

TEST_F(FileUtilsOffthreadTest, DirectoryOperations) {
    const std::string base = writable.str();
    // Each callback adds its step's name, with "!" in front on failure, so one comparison checks
    // both the order and the outcome of all seven steps.
    std::vector<std::string> steps;
    std::vector<std::string> listed;
    std::optional<std::vector<std::string>> missingListing;
    utils->createDirectory(base + "a/b",
                           [&](bool ok) { steps.push_back(ok ? "mkdir" : "!mkdir"); });
    utils->isDirectoryExist(base + "a/b",
                            [&](bool ok) { steps.push_back(ok ? "isdir" : "!isdir"); });
    utils->writeStringToFile("x", base + "a/b/f",
                             [&](bool ok) { steps.push_back(ok ? "w" : "!w"); });
    utils->renameFile(base + "a/b/", "f", "g",
                      [&](bool ok) { steps.push_back(ok ? "mv" : "!mv"); });
    utils->listFilesRecursivelyAsync(base + "a", [&](std::vector<std::string> l) {
        listed = std::move(l);
        steps.push_back("ls");
    });
    utils->listFilesRecursivelyAsync(
        base + "none", [&](std::vector<std::string> l) { missingListing = std::move(l); });
    utils->renameFile(base + "a/b/g", base + "a/h",
                      [&](bool ok) { steps.push_back(ok ? "mv2" : "!mv2"); });
    utils->removeDirectory(base + "a", [&](bool ok) { steps.push_back(ok ? "rm" : "!rm"); });
    pool.pumpUntil([&] { return steps.size() == 7 && missingListing; });
    EXPECT_EQ(steps, (std::vector<std::string>{"mkdir", "isdir", "w", "mv", "ls", "mv2", "rm"}));
    // The listing shows the state at its place in the queue: after "f" became "g", and before "g"
    // was moved out of the folder.
    EXPECT_EQ(listed, (std::vector<std::string>{base + "a/b/", base + "a/b/g"}));
    EXPECT_TRUE(missingListing->empty());
    EXPECT_FALSE(std::filesystem::exists(base + "a"));
}

}  // namespace
