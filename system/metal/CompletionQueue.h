#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "system/metal/CommandBuffer.h"

namespace mtl::detail {

// The thread that runs completed handlers, one command buffer after another
// in the order the buffers ran.
class CompletionQueue : public std::enable_shared_from_this<CompletionQueue> {
public:
    static std::shared_ptr<CompletionQueue> start();
    ~CompletionQueue();

    // `gpuDone`, when given, blocks until the GPU has finished the buffer; the
    // queue calls it before the buffer's handlers, off the GL thread.
    void post(Ptr<CommandBuffer> buffer, std::vector<CommandBufferHandler> handlers,
              std::function<void()> gpuDone = {});
    // Blocks until every posted handler has run and its buffer was released.
    void waitIdle();
    // Lets queued handlers run, then ends the thread. Called on the queue's
    // own thread (the last release of the device happened in a handler), it
    // detaches instead of joining itself.
    void stop();

private:
    struct Job {
        Ptr<CommandBuffer> buffer;
        std::vector<CommandBufferHandler> handlers;
        std::function<void()> gpuDone;
    };

    CompletionQueue() = default;
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// True while mtl::testing::holdCompletions holds the completion threads.
bool completionsHeld();

}  // namespace mtl::detail
