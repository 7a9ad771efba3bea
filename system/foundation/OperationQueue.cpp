/*
 * Collects blocks from any thread under a mutex and runs them in batches on the caller of
 * runPendingOperations.
 */
#include "system/foundation/OperationQueue.h"

namespace fnd {

OperationQueue* OperationQueue::mainQueue() {
    // The first call, even one made through currentQueue, fixes the main thread for good.
    static OperationQueue* queue = [] {
        auto* created = new OperationQueue();
        created->thread_ = std::this_thread::get_id();
        return created;
    }();
    return queue;
}

OperationQueue* OperationQueue::currentQueue() {
    OperationQueue* main = mainQueue();
    return std::this_thread::get_id() == main->thread_ ? main : nullptr;
}

void OperationQueue::addOperation(Block block) {
    if (!block) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(block));
}

size_t OperationQueue::runPendingOperations() {
    std::vector<Block> taken;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue and lets the blocks run unlocked, so a block may call
        // addOperation without deadlock. Blocks already taken are out of reach of
        // cancelAllOperations.
        taken.swap(pending_);
    }
    for (Block& block : taken) block();
    return taken.size();
}

void OperationQueue::cancelAllOperations() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

}  // namespace fnd
