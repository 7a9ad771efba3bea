#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fnd {

// A queue of blocks run on one thread, the counterpart of Foundation's
// NSOperationQueue for its main queue: any thread may add work, and the
// application's run loop runs what was added once per turn.
class OperationQueue {
public:
    using Block = std::function<void()>;

    // The queue of the main thread (the first thread that asks for it).
    static OperationQueue* mainQueue();
    // The main queue when called on the main thread, else null: no other
    // thread runs a queue here.
    static OperationQueue* currentQueue();

    // Any thread.
    void addOperation(Block block);

    // Runs the blocks added so far, oldest first; blocks they add wait for
    // the next call. Answers how many ran.
    size_t runPendingOperations();

    // Drops everything not run yet.
    void cancelAllOperations();

private:
    OperationQueue() = default;

    std::mutex mutex_;
    std::vector<Block> pending_;
    std::thread::id thread_;
};

}  // namespace fnd
