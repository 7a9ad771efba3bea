#include "engine/2d/ActionManager.h"

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"
#include "engine/base/RefArray.h"

namespace engine {

namespace {

Action* actionAt(const RefArray* array, long index) {
    return static_cast<Action*>(array->arr[index]);
}

// Keeps `*cursor` registered while a walk over the entry list runs.
template <class Entry>
class CursorGuard {
public:
    CursorGuard(std::vector<Entry**>& cursors, Entry** cursor) : cursors_(cursors) {
        cursors_.push_back(cursor);
    }
    ~CursorGuard() { cursors_.pop_back(); }
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;

private:
    std::vector<Entry**>& cursors_;
};

}  // namespace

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
    Entry* next = first_;
    CursorGuard<Entry> guard(cursors_, &next);
    while (next) {
        Entry* entry = next;
        next = entry->next;
        removeAllActionsFromTarget(entry->target);
    }
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

void ActionManager::deleteEntry(Entry* entry) {
    refArrayFree(entry->actions);

    for (Entry** cursor : cursors_) {
        if (*cursor == entry) *cursor = entry->next;
    }
    (entry->prev ? entry->prev->next : first_) = entry->next;
    (entry->next ? entry->next->prev : last_) = entry->prev;
    targets_.erase(entry->target);

    // Releasing the target may destroy it, and its destructor comes back here
    // to remove its actions; the entry is out of the table by then.
    Node* target = entry->target;
    delete entry;
    target->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;

    Entry* entry = findEntry(target);
    if (!entry) {
        entry = new Entry();
        entry->paused = paused;
        target->retain();
        entry->target = target;
        targets_.emplace(target, entry);
        entry->prev = last_;
        (last_ ? last_->next : first_) = entry;
        last_ = entry;
    }

    if (!entry->actions) {
        entry->actions = refArrayNew(4);
    } else if (entry->actions->num == entry->actions->max) {
        refArrayDoubleCapacity(entry->actions);
    }
    refArrayAppendObject(entry->actions, action);

    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    Entry* next = first_;
    CursorGuard<Entry> guard(cursors_, &next);
    while (next) {
        Entry* entry = next;
        next = entry->next;
        removeAllActionsFromTarget(entry->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    Entry* entry = findEntry(target);
    if (!entry) return;

    if (entry->actions && refArrayContainsObject(entry->actions, entry->currentAction) &&
        !entry->currentActionSalvaged) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    if (entry->actions) refArrayRemoveAllObjects(entry->actions);

    if (currentTarget_ == entry) {
        currentTargetSalvaged_ = true;
    } else {
        deleteEntry(entry);
    }
}

void ActionManager::removeActionAtIndex(long index, Entry* entry) {
    Action* action = actionAt(entry->actions, index);
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }

    refArrayRemoveObjectAtIndex(entry->actions, index, true);

    // Keeps a running pass over this entry from skipping or repeating one.
    if (entry->actionIndex >= index) entry->actionIndex--;

    if (entry->actions->num == 0) {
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
    if (!entry || !entry->actions) return;
    const long index = static_cast<long>(refArrayGetIndexOfObject(entry->actions, action));
    if (index != -1) removeActionAtIndex(index, entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target) return;
    Entry* entry = findEntry(target);
    if (!entry || !entry->actions) return;

    const long count = static_cast<long>(entry->actions->num);
    for (long i = 0; i < count; ++i) {
        Action* action = actionAt(entry->actions, i);
        if (action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, entry);
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (!target) return;
    Entry* entry = findEntry(target);
    if (!entry || !entry->actions) return;

    long count = static_cast<long>(entry->actions->num);
    for (long i = 0; i < count;) {
        Action* action = actionAt(entry->actions, i);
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
    if (!entry || !entry->actions) return;

    long count = static_cast<long>(entry->actions->num);
    for (long i = 0; i < count;) {
        Action* action = actionAt(entry->actions, i);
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
    if (!entry || !entry->actions) return nullptr;
    for (long i = 0; i < entry->actions->num; ++i) {
        Action* action = actionAt(entry->actions, i);
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = target ? findEntry(target) : nullptr;
    return entry && entry->actions ? static_cast<size_t>(entry->actions->num) : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Entry* entry = first_; entry; entry = entry->next) {
        if (entry->actions) count += static_cast<size_t>(entry->actions->num);
    }
    return count;
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    const Entry* entry = target ? findEntry(target) : nullptr;
    if (!entry || !entry->actions) return 0;
    size_t count = 0;
    for (long i = 0; i < entry->actions->num; ++i) {
        if (actionAt(entry->actions, i)->getTag() == tag) ++count;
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
    for (Entry* entry = first_; entry; entry = entry->next) {
        if (!entry->paused) {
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

// Entries, their arrays, actions and targets are scattered over the heap; a
// walk over thousands of them would wait on each in turn. Before an entry
// runs, its actions are fetched together, so that their misses overlap, and
// the next entry's array, slots and target and the entry after it are
// fetched for the turns to come. Read while the list is consistent; the
// fetches themselves are only hints.
template <class Entry>
void prefetchAhead(const Entry* entry) {
    const Entry* following = entry->next;
    if (following == nullptr) return;
    __builtin_prefetch(following->next);
    __builtin_prefetch(following->target);
    if (const RefArray* actions = following->actions) {
        __builtin_prefetch(actions);
        __builtin_prefetch(actions->arr);
    }
    if (const RefArray* actions = entry->actions) {
        for (int64_t i = 0; i < actions->num && i < 4; ++i) __builtin_prefetch(actions->arr[i]);
    }
}

}  // namespace

void ActionManager::update(float dt) {
    Entry* next = first_;
    CursorGuard<Entry> guard(cursors_, &next);
    while (next) {
        Entry* entry = next;
        prefetchAhead(entry);
        currentTarget_ = entry;
        currentTargetSalvaged_ = false;

        if (!entry->paused && entry->actions && entry->actions->num > 0) {
            // The count is read anew after every step: steps may add and
            // remove actions of this very entry.
            for (entry->actionIndex = 0; entry->actionIndex < entry->actions->num;
                 ++entry->actionIndex) {
                entry->currentAction = actionAt(entry->actions, entry->actionIndex);
                if (!entry->currentAction) continue;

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
                    removeAction(action);
                }
                entry->currentAction = nullptr;
            }
        }

        // Only now: entries added or deleted during the steps are reflected.
        next = entry->next;

        // The turn is over: removals from here on (also from the destructor
        // of a target released below) treat the entry like any other.
        currentTarget_ = nullptr;
        if (currentTargetSalvaged_ && (!entry->actions || entry->actions->num == 0)) {
            deleteEntry(entry);
        } else if (entry->target->getReferenceCount() == 1) {
            // Nobody but this manager holds the target any more.
            deleteEntry(entry);
        }
    }
}

}  // namespace engine
