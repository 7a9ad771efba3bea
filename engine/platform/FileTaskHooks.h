#pragma once

#include <functional>

namespace engine {

// Where the file utilities' off-thread operations run and how their results
// reach the main thread. The engine's task pool and Director install these:
//
//   setFileTaskRunner: queue the task on the task pool's type-0 worker, which
//     runs file tasks one at a time in the order they were queued;
//   setMainThreadPoster: hand the function to the Director's scheduler
//     (performFunctionInMainThread), which runs it at the end of a later
//     update on the main thread.
//
// Until they are installed, a task runs at once on the calling thread and its
// result is delivered at once on that thread.
using FileTaskRunner = std::function<void(std::function<void()> task)>;
using MainThreadPoster = std::function<void(std::function<void()> function)>;

void setFileTaskRunner(FileTaskRunner runner);
void setMainThreadPoster(MainThreadPoster poster);

// Queues a task through the installed runner.
void runFileTask(std::function<void()> task);
// Posts a function through the installed poster; callable from any thread.
void postToMainThread(std::function<void()> function);

}  // namespace engine
