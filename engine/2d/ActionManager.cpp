#include "engine/2d/ActionManager.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"

namespace engine {

namespace {

// Entries made at once when none is free: 8 KB side by side.
constexpr size_t kEntriesPerBlock = 128;

}  // namespace

class ActionManager::WalkGuard {
public:
    explicit WalkGuard(ActionManager& manager) : manager_(manager) { ++manager_.walks_; }
    ~WalkGuard() {
        if (--manager_.walks_ == 0) manager_.compactOrder();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    ActionManager& manager_;
};

// --- Targets ---

ActionManager::Targets::Targets(const Targets& other) : nodes_(other.nodes_) {
    for (Node* node : nodes_) node->retain();
}

ActionManager::Targets& ActionManager::Targets::operator=(const Targets& other) {
    if (this != &other) {
        for (Node* node : other.nodes_) node->retain();
        for (Node* node : nodes_) node->release();
        nodes_ = other.nodes_;
    }
    return *this;
}

ActionManager::Targets::~Targets() {
    for (Node* node : nodes_) node->release();
}

void ActionManager::Targets::push_back(Node* node) {
    node->retain();
    nodes_.push_back(node);
}

// --- ActionList ---

ActionManager::ActionList::~ActionList() {
    if (data_ != inline_) delete[] data_;
}

void ActionManager::ActionList::push_back(Action* action) {
    if (size_ == capacity_) {
        const uint32_t capacity = capacity_ * 2;
        auto* data = new Action*[capacity];
        std::copy(data_, data_ + size_, data);
        if (data_ != inline_) delete[] data_;
        data_ = data;
        capacity_ = capacity;
    }
    data_[size_++] = action;
}

void ActionManager::ActionList::erase(size_t index) {
    std::copy(data_ + index + 1, data_ + size_, data_ + index);
    --size_;
}

long ActionManager::ActionList::indexOf(const Action* action) const {
    Action* const* found = std::find(begin(), end(), action);
    return found == end() ? -1 : static_cast<long>(found - begin());
}

namespace {

// Releases the actions from the last to the first; each is out of the list
// before its release runs, so that a destructor coming back here sees a
// consistent list.
template <class List>
void releaseAllActions(List& actions) {
    while (!actions.empty()) {
        Action* action = actions.back();
        actions.pop_back();
        action->release();
    }
}

}  // namespace

// --- ActionManager ---

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    ActionManager::removeAllActions();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

void ActionManager::deleteEntry(Entry* entry) {
    releaseAllActions(entry->actions);

    // The slot is read only now: a release above may have compacted the order.
    order_[entry->slot] = nullptr;
    ++holes_;
    targets_.erase(entry->target);

    // Releasing the target may destroy it, and its destructor comes back here
    // to remove its actions; the entry is out of the table by then.
    Node* target = entry->target;
    entry->target = nullptr;
    freeEntries_.push_back(entry);
    target->release();
}

ActionManager::Entry* ActionManager::newEntry() {
    if (freeEntries_.empty()) {
        entryBlocks_.push_back(std::make_unique<Entry[]>(kEntriesPerBlock));
        Entry* block = entryBlocks_.back().get();
        // Handed out from the block's start.
        for (size_t i = kEntriesPerBlock; i-- > 0;) freeEntries_.push_back(&block[i]);
    }
    Entry* entry = freeEntries_.back();
    freeEntries_.pop_back();
    entry->paused = false;
    return entry;
}

void ActionManager::compactOrder() {
    // Gaps cost a skipped slot per walk; closing them costs a pass over the
    // order, so wait until they are a fair share of it.
    if (walks_ != 0 || holes_ == 0 || holes_ * 8 < order_.size()) return;
    size_t kept = 0;
    for (Entry* entry : order_) {
        if (entry == nullptr) continue;
        entry->slot = static_cast<uint32_t>(kept);
        order_[kept++] = entry;
    }
    order_.resize(kept);
    holes_ = 0;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;

    Entry* entry = findEntry(target);
    if (!entry) {
        compactOrder();
        entry = newEntry();
        entry->paused = paused;
        target->retain();
        entry->target = target;
        targets_.emplace(target, entry);
        entry->slot = static_cast<uint32_t>(order_.size());
        order_.push_back(entry);
    }

    action->retain();
    entry->actions.push_back(action);

    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    // Entries added meanwhile are appended and visited too.
    WalkGuard walk(*this);
    for (size_t i = 0; i < order_.size(); ++i) {
        if (Entry* entry = order_[i]) removeAllActionsFromTarget(entry->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    Entry* entry = findEntry(target);
    if (!entry) return;

    Turn* turn = turn_ != nullptr && turn_->entry == entry ? turn_ : nullptr;
    if (turn != nullptr && !turn->currentActionSalvaged &&
        entry->actions.indexOf(turn->currentAction) != -1) {
        turn->currentAction->retain();
        turn->currentActionSalvaged = true;
    }
    releaseAllActions(entry->actions);

    if (turn != nullptr) {
        turn->entrySalvaged = true;
    } else {
        deleteEntry(entry);
    }
}

void ActionManager::removeActionAtIndex(long index, Entry* entry) {
    Action* action = entry->actions[static_cast<size_t>(index)];
    Turn* turn = turn_ != nullptr && turn_->entry == entry ? turn_ : nullptr;
    if (turn != nullptr && action == turn->currentAction && !turn->currentActionSalvaged) {
        action->retain();
        turn->currentActionSalvaged = true;
    }

    action->release();
    entry->actions.erase(static_cast<size_t>(index));

    // Keeps a running pass over this entry from skipping or repeating one.
    if (turn != nullptr && turn->actionIndex >= index) turn->actionIndex--;

    if (entry->actions.empty()) {
        if (turn != nullptr) {
            turn->entrySalvaged = true;
        } else {
            deleteEntry(entry);
        }
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    const long index = entry->actions.indexOf(action);
    if (index != -1) removeActionAtIndex(index, entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target) return;
    Entry* entry = findEntry(target);
    if (!entry) return;

    const long count = static_cast<long>(entry->actions.size());
    for (long i = 0; i < count; ++i) {
        Action* action = entry->actions[static_cast<size_t>(i)];
        if (action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, entry);
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (!target) return;
    Entry* entry = findEntry(target);
    if (!entry) return;

    long count = static_cast<long>(entry->actions.size());
    for (long i = 0; i < count;) {
        Action* action = entry->actions[static_cast<size_t>(i)];
        if (action->getTag() == tag && action->getOriginalTarget() == target) {
            // The last removal may delete the entry; nothing is read after it.
            const bool last = --count == 0;
            removeActionAtIndex(i, entry);
            if (last) break;
        } else {
            ++i;
        }
    }
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target) {
    if (flags == 0 || !target) return;
    Entry* entry = findEntry(target);
    if (!entry) return;

    long count = static_cast<long>(entry->actions.size());
    for (long i = 0; i < count;) {
        Action* action = entry->actions[static_cast<size_t>(i)];
        if ((action->getFlags() & flags) != 0 && action->getOriginalTarget() == target) {
            const bool last = --count == 0;
            removeActionAtIndex(i, entry);
            if (last) break;
        } else {
            ++i;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target) return nullptr;
    const Entry* entry = findEntry(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = target ? findEntry(target) : nullptr;
    return entry ? entry->actions.size() : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Entry* entry : order_) {
        if (entry) count += entry->actions.size();
    }
    return count;
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    const Entry* entry = target ? findEntry(target) : nullptr;
    if (!entry) return 0;
    size_t count = 0;
    for (const Action* action : entry->actions) {
        if (action->getTag() == tag) ++count;
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = target ? findEntry(target) : nullptr) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = target ? findEntry(target) : nullptr) entry->paused = false;
}

ActionManager::Targets ActionManager::pauseAllRunningActions() {
    Targets paused;
    for (Entry* entry : order_) {
        if (entry && !entry->paused) {
            entry->paused = true;
            paused.push_back(entry->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Targets& targets) {
    for (Node* node : targets) resumeTarget(node);
}

namespace {

// Entries sit side by side in their blocks, each on one line with its first
// actions and its target's address, but the actions, their inner actions and
// the targets are scattered over the heap. The order is an array, so the walk
// fetches ahead in stages: the entry some turns before it runs, then its
// target and actions, then, one link a turn, what the actions hold, so that
// the misses of each chain overlap with the turns between. The entries ahead
// are live (a deleted entry leaves a null slot) and so are the actions they
// hold; the fetches change nothing.
template <class Entry>
void prefetchEntriesAhead(const std::vector<Entry*>& order, size_t index) {
    constexpr size_t kEntryDistance = 10;
    constexpr size_t kActionDistance = 6;
    // Turns ahead at which the parts `depth` links below the actions are
    // fetched, from depth 0 on.
    constexpr size_t kPartDistances[] = {4, 2};
    constexpr size_t kMaxActions = 4;
    if (index + kEntryDistance < order.size()) __builtin_prefetch(order[index + kEntryDistance]);
    if (index + kActionDistance < order.size()) {
        if (const Entry* ahead = order[index + kActionDistance]) {
            __builtin_prefetch(ahead->target);
            const size_t count = std::min(ahead->actions.size(), kMaxActions);
            for (size_t i = 0; i < count; ++i) prefetchObject(ahead->actions[i]);
        }
    }
    for (unsigned depth = 0; depth < std::size(kPartDistances); ++depth) {
        if (index + kPartDistances[depth] >= order.size()) continue;
        if (const Entry* ahead = order[index + kPartDistances[depth]]) {
            const size_t count = std::min(ahead->actions.size(), kMaxActions);
            for (size_t i = 0; i < count; ++i) ahead->actions[i]->prefetchParts(depth);
        }
    }
}

}  // namespace

void ActionManager::stepEntry(Entry* entry, float dt) {
    Turn turn;
    turn.entry = entry;
    Turn* const outer = turn_;
    turn_ = &turn;

    if (!entry->paused) {
        // The count is read anew after every step: steps may add and remove
        // actions of this very entry.
        for (; turn.actionIndex < static_cast<long>(entry->actions.size()); ++turn.actionIndex) {
            Action* action = entry->actions[static_cast<size_t>(turn.actionIndex)];
            turn.currentAction = action;
            turn.currentActionSalvaged = false;
            action->step(dt);

            if (turn.currentActionSalvaged) {
                // Removed during its own step: drop the reference that kept
                // it alive until now.
                action->release();
            } else if (action->isDone()) {
                action->stop();
                turn.currentAction = nullptr;
                if (action->getOriginalTarget() == entry->target) {
                    // This entry is the one filed under the target: no need
                    // to look it up.
                    const long index = entry->actions.indexOf(action);
                    if (index != -1) removeActionAtIndex(index, entry);
                } else {
                    removeAction(action);
                }
            }
            turn.currentAction = nullptr;
        }
    }

    // The turn is over: removals from here on (also from the destructor of a
    // target released below) treat the entry like any other.
    turn_ = outer;
    if (turn.entrySalvaged && entry->actions.empty()) {
        deleteEntry(entry);
    } else if (entry->target->getReferenceCount() == 1) {
        // Nobody but this manager holds the target any more.
        deleteEntry(entry);
    }
}

void ActionManager::update(float dt) {
    WalkGuard walk(*this);
    // The size is read anew every turn: entries added during the walk are
    // appended and visited in this same walk.
    for (size_t slot = 0; slot < order_.size(); ++slot) {
        Entry* entry = order_[slot];
        if (entry == nullptr) continue;
        prefetchEntriesAhead(order_, slot);
        stepEntry(entry, dt);
    }
}

}  // namespace engine
