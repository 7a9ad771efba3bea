#include "system/metal/CompletionQueue.h"

#include "system/metal/Testing.h"

namespace mtl::detail {

namespace {

struct Hold {
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
};

Hold& hold() {
    static Hold instance;
    return instance;
}

}  // namespace

bool completionsHeld() {
    std::lock_guard lock(hold().mutex);
    return hold().held;
}

std::shared_ptr<CompletionQueue> CompletionQueue::start() {
    std::shared_ptr<CompletionQueue> queue(new CompletionQueue());
    // The thread owns a reference, so the queue outlives a device destroyed
    // from inside one of its handlers.
    queue->thread_ = std::thread([self = queue] { self->loop(); });
    return queue;
}

CompletionQueue::~CompletionQueue() {
    if (thread_.joinable()) thread_.detach();
}

void CompletionQueue::post(Ptr<CommandBuffer> buffer, std::vector<CommandBufferHandler> handlers,
                           std::function<void()> gpuDone) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(buffer), std::move(handlers), std::move(gpuDone)});
    }
    wake_.notify_one();
}

void CompletionQueue::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void CompletionQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    {
        // Wake a thread parked by the test hold, so stopping never hangs.
        std::lock_guard lock(hold().mutex);
    }
    hold().released.notify_all();
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

void CompletionQueue::loop() {
    // Keeps the queue alive until the loop ends, even when stop() detached it.
    auto self = shared_from_this();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        if (job.gpuDone) job.gpuDone();
        {
            std::unique_lock lock(hold().mutex);
            hold().released.wait(lock, [this] {
                if (!hold().held) return true;
                std::lock_guard inner(mutex_);
                return stopping_;
            });
        }
        for (auto& handler : job.handlers) {
            if (handler) handler(job.buffer.get());
        }
        // Handlers and the buffer go here, on this thread, before the queue
        // reports idle: waitIdle promises nothing of them is left.
        job = Job();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace mtl::detail

namespace mtl::testing {

void holdCompletions(bool held) {
    {
        std::lock_guard lock(detail::hold().mutex);
        detail::hold().held = held;
    }
    detail::hold().released.notify_all();
}

}  // namespace mtl::testing
