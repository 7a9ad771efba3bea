#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>

namespace engine {

class Scheduler;

// Runs work away from the main thread and brings each result back to it.
// Each task type has one worker thread that runs its tasks one after the
// other, in the order they were queued; when a task has run, its callback is
// posted to the Director's scheduler, so callbacks always run on the main
// thread at the end of a scheduler update.
class AsyncTaskPool {
public:
    enum class TaskType : int {
        TASK_IO = 0,
        TASK_NETWORK = 1,
        TASK_OTHER = 2,
        TASK_MAX_TYPE = 3,
    };

    using TaskCallback = std::function<void(void*)>;
    using Task = std::function<void()>;

    // One queue with its worker thread.
    class ThreadTasks {
    public:
        // `poster` hands a finished task's callback to the main thread.
        explicit ThreadTasks(const std::function<void(std::function<void()>)>& poster);
        // Drops the tasks still waiting and waits for the running one.
        ~ThreadTasks();
        ThreadTasks(const ThreadTasks&) = delete;
        ThreadTasks& operator=(const ThreadTasks&) = delete;

        // Does nothing once the queue is shutting down.
        void enqueue(TaskCallback callback, void* callbackParam, Task task);

    private:
        struct CallbackEntry {
            TaskCallback callback;
            void* param;
        };

        void workerLoop();

        std::function<void(std::function<void()>)> poster_;
        std::thread worker_;
        std::queue<Task> tasks_;
        std::queue<CallbackEntry> callbacks_;
        std::mutex lock_;
        std::condition_variable wakeUp_;
        bool stop_ = false;
    };

    // Creates the pool, with its three workers, on first use. The first call
    // belongs on the main thread: the pool takes the Director's scheduler.
    static AsyncTaskPool* getInstance();
    // Shuts the queues down in the order 2, 1, 0 and frees the pool.
    static void destroyInstance();

    // Queues `task` on the worker of `type` (0, 1 or 2); when it has run,
    // `callback(callbackParam)` runs on the main thread. Any thread may call.
    // A type out of range is logged and the task dropped.
    void enqueue(TaskType type, TaskCallback callback, void* callbackParam, Task task);
    void enqueue(int type, TaskCallback callback, void* callbackParam, Task task);

private:
    // Keeps the scheduler alive for as long as the workers may post to it.
    struct SchedulerHold {
        explicit SchedulerHold(Scheduler* scheduler);
        ~SchedulerHold();
        Scheduler* scheduler;
    };

    explicit AsyncTaskPool(Scheduler* scheduler);
    ~AsyncTaskPool();

    std::function<void(std::function<void()>)> poster() const;

    SchedulerHold hold_;
    // Destroyed in reverse order: 2, then 1, then 0.
    ThreadTasks threadTasks_[static_cast<int>(TaskType::TASK_MAX_TYPE)];
};

}  // namespace engine
