#include "engine/base/AsyncTaskPool.h"

#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine {

namespace {

AsyncTaskPool* sharedPool = nullptr;

}  // namespace

AsyncTaskPool::ThreadTasks::ThreadTasks(const std::function<void(std::function<void()>)>& poster)
    : poster_(poster) {
    worker_ = std::thread([this] { workerLoop(); });
}

AsyncTaskPool::ThreadTasks::~ThreadTasks() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
        // Waiting tasks never run and their callbacks are never called.
        tasks_ = {};
        callbacks_ = {};
    }
    wakeUp_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AsyncTaskPool::ThreadTasks::enqueue(TaskCallback callback, void* callbackParam, Task task) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (stop_) return;
        tasks_.push(std::move(task));
        callbacks_.push(CallbackEntry{std::move(callback), callbackParam});
    }
    wakeUp_.notify_one();
}

void AsyncTaskPool::ThreadTasks::workerLoop() {
    for (;;) {
        Task task;
        CallbackEntry entry;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wakeUp_.wait(guard, [this] { return stop_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop();
            entry = std::move(callbacks_.front());
            callbacks_.pop();
        }
        if (task) task();
        if (entry.callback) {
            poster_([entry = std::move(entry)] { entry.callback(entry.param); });
        }
    }
}

AsyncTaskPool* AsyncTaskPool::getInstance() {
    if (sharedPool == nullptr) {
        Director* director = Director::getInstance();
        sharedPool = new AsyncTaskPool(director ? director->getScheduler() : nullptr);
    }
    return sharedPool;
}

void AsyncTaskPool::destroyInstance() {
    AsyncTaskPool* pool = sharedPool;
    sharedPool = nullptr;
    delete pool;
}

AsyncTaskPool::SchedulerHold::SchedulerHold(Scheduler* s) : scheduler(s) {
    safeRetain(s);
}

AsyncTaskPool::SchedulerHold::~SchedulerHold() {
    safeRelease(scheduler);
}

AsyncTaskPool::AsyncTaskPool(Scheduler* scheduler)
    : hold_(scheduler),
      threadTasks_{ThreadTasks(poster()), ThreadTasks(poster()), ThreadTasks(poster())} {}

// The queues go first (2, 1, 0), joining their workers; the scheduler hold
// is given up only after no worker can post any more.
AsyncTaskPool::~AsyncTaskPool() = default;

std::function<void(std::function<void()>)> AsyncTaskPool::poster() const {
    return [scheduler = hold_.scheduler](std::function<void()> function) {
        if (scheduler) scheduler->performFunctionInMainThread(std::move(function));
    };
}

void AsyncTaskPool::enqueue(TaskType type, TaskCallback callback, void* callbackParam, Task task) {
    enqueue(static_cast<int>(type), std::move(callback), callbackParam, std::move(task));
}

void AsyncTaskPool::enqueue(int type, TaskCallback callback, void* callbackParam, Task task) {
    if (type < 0 || type >= static_cast<int>(TaskType::TASK_MAX_TYPE)) {
        log("AsyncTaskPool::enqueue error: unknown task type %d", type);
        return;
    }
    threadTasks_[type].enqueue(std::move(callback), callbackParam, std::move(task));
}

}  // namespace engine
