#include "engine/2d/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"

namespace engine {

namespace {

long indexOfAction(const std::vector<Action*>& actions, const Action* action) {
    const auto found = std::find(actions.begin(), actions.end(), action);
    return found == actions.end() ? -1 : static_cast<long>(found - actions.begin());
}

// Releases the actions from the last to the first; each is out of the list
// before its release runs, so that a destructor coming back here sees a
// consistent list.
void releaseAllActions(std::vector<Action*>& actions) {
    while (!actions.empty()) {
        Action* action = actions.back();
        actions.pop_back();
        action->release();
    }
}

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

// --- ActionManager ---

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    ActionManager::removeAllActions();
    for (Entry* entry : spareEntries_) delete entry;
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
    spareEntries_.push_back(entry);
    target->release();
}

ActionManager::Entry* ActionManager::newEntry() {
    if (spareEntries_.empty()) {
        auto* entry = new Entry();
        entry->actions.reserve(4);
        return entry;
    }
    Entry* entry = spareEntries_.back();
    spareEntries_.pop_back();
    *entry = Entry{std::move(entry->actions)};
    return entry;
}

void ActionManager::compactOrder() {
    // Gaps cost a skipped slot per walk; closing them costs a pass over the
    // order, so wait until they are a fair share of it.
    if (walks_ != 0 || holes_ == 0 || holes_ * 8 < order_.size()) return;
    size_t kept = 0;
    for (Entry* entry : order_) {
        if (entry == nullptr) continue;
        entry->slot = kept;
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
        entry->slot = order_.size();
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

    if (indexOfAction(entry->actions, entry->currentAction) != -1 &&
        !entry->currentActionSalvaged) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    releaseAllActions(entry->actions);

    if (currentTarget_ == entry) {
        currentTargetSalvaged_ = true;
    } else {
        deleteEntry(entry);
    }
}

void ActionManager::removeActionAtIndex(long index, Entry* entry) {
    Action* action = entry->actions[static_cast<size_t>(index)];
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }

    action->release();
    entry->actions.erase(entry->actions.begin() + index);

    // Keeps a running pass over this entry from skipping or repeating one.
    if (entry->actionIndex >= index) entry->actionIndex--;

    if (entry->actions.empty()) {
        if (currentTarget_ == entry) {
            currentTargetSalvaged_ = true;
        } else {
            deleteEntry(entry);
        }
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry) return;
    const long index = indexOfAction(entry->actions, action);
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

// Entries, their action lists, actions and targets are scattered over the
// heap; a walk over thousands of them would wait on each in turn. The order
// is an array, so the walk fetches ahead in stages: the entry some turns
// before it runs, then its list and target, then the actions themselves, so
// that the misses overlap. The fetches are only hints: they read slots the
// walk has not reached, which stay valid while it runs.
template <class Entry>
void prefetchEntriesAhead(const std::vector<Entry*>& order, size_t index) {
    constexpr size_t kEntryDistance = 8;
    constexpr size_t kListDistance = 4;
    constexpr size_t kMaxActions = 4;
    if (index + kEntryDistance < order.size()) __builtin_prefetch(order[index + kEntryDistance]);
    if (index + kListDistance < order.size()) {
        if (const Entry* ahead = order[index + kListDistance]) {
            __builtin_prefetch(ahead->actions.data());
            __builtin_prefetch(ahead->target);
        }
    }
    if (index + 1 < order.size()) {
        if (const Entry* next = order[index + 1]) {
            const size_t count = std::min(next->actions.size(), kMaxActions);
            for (size_t i = 0; i < count; ++i) __builtin_prefetch(next->actions[i]);
        }
    }
}

}  // namespace

void ActionManager::update(float dt) {
    WalkGuard walk(*this);
    // The size is read anew every turn: entries added during the walk are
    // appended and visited in this same walk.
    for (size_t slot = 0; slot < order_.size(); ++slot) {
        Entry* entry = order_[slot];
        if (entry == nullptr) continue;
        prefetchEntriesAhead(order_, slot);
        currentTarget_ = entry;
        currentTargetSalvaged_ = false;

        if (!entry->paused) {
            // The count is read anew after every step: steps may add and
            // remove actions of this very entry.
            for (entry->actionIndex = 0;
                 entry->actionIndex < static_cast<long>(entry->actions.size());
                 ++entry->actionIndex) {
                entry->currentAction = entry->actions[static_cast<size_t>(entry->actionIndex)];
                entry->currentActionSalvaged = false;
                entry->currentAction->step(dt);

                if (entry->currentActionSalvaged) {
                    // Removed during its own step: drop the reference that
                    // kept it alive until now.
                    entry->currentAction->release();
                } else if (entry->currentAction->isDone()) {
                    entry->currentAction->stop();
                    Action* action = entry->currentAction;
                    entry->currentAction = nullptr;
                    if (action->getOriginalTarget() == entry->target) {
                        // This entry is the one filed under the target: no
                        // need to look it up.
                        const long index = indexOfAction(entry->actions, action);
                        if (index != -1) removeActionAtIndex(index, entry);
                    } else {
                        removeAction(action);
                    }
                }
                entry->currentAction = nullptr;
            }
        }

        // The turn is over: removals from here on (also from the destructor
        // of a target released below) treat the entry like any other.
        currentTarget_ = nullptr;
        if (currentTargetSalvaged_ && entry->actions.empty()) {
            deleteEntry(entry);
        } else if (entry->target->getReferenceCount() == 1) {
            // Nobody but this manager holds the target any more.
            deleteEntry(entry);
        }
    }
}

}  // namespace engine
