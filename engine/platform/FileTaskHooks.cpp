/*
 * Keeps the two installed hooks under one mutex and hands work to them, or calls it directly when
 * a hook is empty.
 */
#include "engine/platform/FileTaskHooks.h"

#include <mutex>

namespace engine {

namespace {

std::mutex hooksMutex;
FileTaskRunner taskRunner;
MainThreadPoster mainThreadPoster;

}  // namespace

void setFileTaskRunner(FileTaskRunner runner) {
    std::lock_guard lock(hooksMutex);
    taskRunner = std::move(runner);
}

void setMainThreadPoster(MainThreadPoster poster) {
    std::lock_guard lock(hooksMutex);
    mainThreadPoster = std::move(poster);
}

void runFileTask(std::function<void()> task) {
    FileTaskRunner runner;
    {
        // The hook is copied out so that the lock is released before it runs; a task that queues
        // another one would otherwise lock the same mutex twice.
        std::lock_guard lock(hooksMutex);
        runner = taskRunner;
    }
    if (runner) {
        runner(std::move(task));
    } else {
        task();
    }
}

void postToMainThread(std::function<void()> function) {
    MainThreadPoster poster;
    {
        std::lock_guard lock(hooksMutex);
        poster = mainThreadPoster;
    }
    if (poster) {
        poster(std::move(function));
    } else {
        function();
    }
}

}  // namespace engine
