/*
 * Drives a frame from update(): per-frame callbacks in priority order, then interval timers target
 * by target, then functions posted under a mutex. Per-frame entries are linked into three lists
 * and found by target through one hash table; timers sit in a reference-counted array per target,
 * found through another. Callbacks may schedule and unschedule while the pass runs, so removal
 * depends on its state. An unlinked per-frame entry is parked until the pass ends, a running timer
 * gets an extra retain, and the record of the target being served is freed only after its timer
 * loop.
 */
#include "engine/base/Scheduler.h"

#include <uthash.h>
#include <utlist.h>

#include <climits>
#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/RefArray.h"

namespace engine {

// A per-frame callback, linked into the list of its priority class.
struct Scheduler::ListEntry {
    // The utlist macros need these two names. The head's prev points to the tail, which makes
    // appending cheap, and the tail's next is null.
    ListEntry* prev = nullptr;
    ListEntry* next = nullptr;
    SchedulerFunc callback;
    void* target = nullptr;
    int priority = 0;
    bool paused = false;
    // Set when the entry is removed during update(), so that a walk already holding it as its
    // successor skips the callback.
    bool markedForDeletion = false;
};

// Finds a target's per-frame entry and the list it is linked into.
struct Scheduler::HashUpdateEntry {
    // Points at the list's head pointer, not at the first entry, because unlinking the first entry
    // has to change the head.
    ListEntry** list = nullptr;
    ListEntry* entry = nullptr;
    // The hash key. It must not change while the record is in the table, or lookups would miss it.
    void* target = nullptr;
    UT_hash_handle hh;
};

// The timers of one target. The table keeps these in the order the targets got
// their first timer, which is the order the timer pass runs them in.
struct Scheduler::HashTimerEntry {
    RefArray* timers = nullptr;
    void* target = nullptr;
    // Kept here and not in a local of update(), so that unschedule can shift it when it removes a
    // timer during the loop.
    int timerIndex = 0;
    // Non-null only while update() is serving that timer; the unschedule methods compare against
    // it to see whether a timer is running.
    Timer* currentTimer = nullptr;
    // One flag for all timers of the target; single timers cannot be paused.
    bool paused = false;
    UT_hash_handle hh;
};

namespace {
constexpr int64_t kTimersCapacity = 10;
constexpr size_t kPostedFunctionsCapacity = 30;
}  // namespace

// ---------------------------------------------------------------------------
// Timer

Timer::Timer() = default;

// Also restarts a live timer that is scheduled again: progress, delay and execution count all
// start over with the new values.
void Timer::setupTimerWithInterval(float seconds, uint32_t repeat, float delay) {
    // A mark for "not started yet", which update() compares exactly and replaces with 0 on its
    // first call.
    elapsed_ = -1;
    interval_ = seconds;
    delay_ = delay;
    useDelay_ = delay_ > 0.0f;
    repeat_ = repeat;
    runForever_ = repeat_ == kRepeatForever;
    timesExecuted_ = 0;
}

// With a delay of 1, an interval of 0.5 and repeats to spare, the first call only starts the
// clock. A following dt of 1.75 triggers once with 1, leaving 0.75, then once with 0.5, leaving
// 0.25 for the next frame.
void Timer::update(float dt) {
    // The frame in which a timer starts does not count towards it.
    if (elapsed_ == -1) {
        elapsed_ = 0;
        timesExecuted_ = 0;
        return;
    }

    elapsed_ += dt;

    if (useDelay_) {
        if (elapsed_ < delay_) return;
        // Counted before the callback runs, so the count already includes this call if the
        // callback looks at its own timer.
        timesExecuted_ += 1;
        trigger(delay_);
        // Only the delay is taken off; the time beyond it counts towards the first interval.
        elapsed_ -= delay_;
        useDelay_ = false;
        if (isExhausted()) {
            cancel();
            return;
        }
    }

    // A long frame fires the timer once per whole interval it spans; what is
    // left carries over. Interval 0 fires once with all the time gathered.
    const float step = interval_ > 0 ? interval_ : elapsed_;
    // A callback may unschedule its own timer, which sets aborted_; the intervals still owed must
    // then not fire.
    while (elapsed_ >= step && !aborted_) {
        timesExecuted_ += 1;
        trigger(step);
        elapsed_ -= step;
        if (isExhausted()) {
            // Takes the timer out of the scheduler's array. During a pass unschedule retains the
            // running timer first, so this object still exists when the call returns.
            cancel();
            break;
        }
        // Needed when the interval and the gathered time are both 0: step is then 0 and the loop
        // condition would stay true for ever.
        if (elapsed_ <= 0.0f) break;
    }
}

TimerTargetSelector::TimerTargetSelector() = default;

bool TimerTargetSelector::initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target,
                                           float seconds, uint32_t repeat, float delay) {
    scheduler_ = scheduler;
    target_ = target;
    selector_ = selector;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

// dt is the delay or the interval that has just elapsed, not the frame's time; only with interval
// 0 is it the time gathered.
void TimerTargetSelector::trigger(float dt) {
    if (target_ != nullptr && selector_ != nullptr) (target_->*selector_)(dt);
}

void TimerTargetSelector::cancel() {
    scheduler_->unschedule(selector_, target_);
}

TimerTargetCallback::TimerTargetCallback() = default;

bool TimerTargetCallback::initWithCallback(Scheduler* scheduler, const SchedulerFunc& callback,
                                           void* target, const std::string& key, float seconds,
                                           uint32_t repeat, float delay) {
    scheduler_ = scheduler;
    target_ = target;
    callback_ = callback;
    key_ = key;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetCallback::trigger(float dt) {
    if (callback_) callback_(dt);
}

void TimerTargetCallback::cancel() {
    scheduler_->unschedule(key_, target_);
}

// ---------------------------------------------------------------------------
// Scheduler: construction

Scheduler::Scheduler() {
    functionsToPerform_.reserve(kPostedFunctionsCapacity);
}

Scheduler::~Scheduler() {
    // INT_MIN lets every priority through, so no timer or per-frame entry is left behind.
    unscheduleAllWithMinPriority(INT_MIN);
    // Entries removed by a pass that never finished (the scheduler released
    // from inside its own update) would otherwise leak.
    for (ListEntry* entry : updateDeleteVector_) delete entry;
}

// ---------------------------------------------------------------------------
// Keyed and selector timers

namespace {

// A matching live timer of the entry, or null.
template <class Matches>
Timer* findLiveTimer(RefArray* timers, Matches matches) {
    if (timers == nullptr) return nullptr;
    for (int64_t i = 0; i < timers->num; ++i) {
        auto* timer = static_cast<Timer*>(timers->arr[i]);
        // An exhausted timer does not count as live, so scheduling again from its last callback
        // makes a new timer and does not revive one about to be cancelled.
        if (!timer->isExhausted() && matches(timer)) return timer;
    }
    return nullptr;
}

}  // namespace

// Takes over the caller's reference to a new timer. The paused argument is used only when the
// target gets its record here; a target that already has one keeps its present state.
void Scheduler::scheduleTimer(Timer* timer, void* target, bool paused) {
    HashTimerEntry* element = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, element);
    if (element == nullptr) {
        element = new HashTimerEntry();
        element->target = target;
        element->paused = paused;
        // uthash keeps insertion order, so a new target is served after those already present,
        // even when a callback adds it during the pass.
        HASH_ADD_PTR(hashForTimers_, target, element);
    }
    if (element->timers == nullptr) {
        element->timers = refArrayNew(kTimersCapacity);
    } else {
        refArrayEnsureExtraCapacity(element->timers, 1);
    }
    // The new timer's count goes from 1 to 2 here and back to 1 with the release below.
    refArrayAppendObject(element->timers, timer);
    timer->release();  // the array now holds the only reference
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval,
                         uint32_t repeat, float delay, bool paused, const std::string& key) {
    if (target == nullptr) {
        log("Scheduler::schedule error: target is nullptr!");
        return;
    }
    // At most one live timer exists per target and key. When one is found it keeps its callback
    // and pause state, and only its timing is replaced and restarted.
    HashTimerEntry* element = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, element);
    if (element != nullptr) {
        Timer* live = findLiveTimer(element->timers, [&key](Timer* timer) {
            // Selector timers of the same target share this array; the cast yields null for them,
            // so they never match a key.
            auto* keyed = dynamic_cast<TimerTargetCallback*>(timer);
            return keyed != nullptr && keyed->getKey() == key;
        });
        if (live != nullptr) {
            live->setupTimerWithInterval(interval, repeat, delay);
            return;
        }
    }
    auto* timer = new TimerTargetCallback();
    timer->initWithCallback(this, callback, target, key, interval, repeat, delay);
    scheduleTimer(timer, target, paused);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, uint32_t repeat,
                         float delay, bool paused) {
    if (target == nullptr || selector == nullptr) {
        log("Scheduler::schedule error: target or selector is nullptr!");
        return;
    }
    // The table hashes the bytes of a void pointer, so the target is converted to that type before
    // its address is taken for the lookup.
    void* key = target;
    HashTimerEntry* element = nullptr;
    HASH_FIND_PTR(hashForTimers_, &key, element);
    if (element != nullptr) {
        Timer* live = findLiveTimer(element->timers, [selector](Timer* timer) {
            auto* bound = dynamic_cast<TimerTargetSelector*>(timer);
            return bound != nullptr && bound->getSelector() == selector;
        });
        if (live != nullptr) {
            live->setupTimerWithInterval(interval, repeat, delay);
            return;
        }
    }
    auto* timer = new TimerTargetSelector();
    timer->initWithSelector(this, selector, target, interval, repeat, delay);
    scheduleTimer(timer, target, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
}

namespace {

// Accepts exhausted timers too, unlike findLiveTimer, because a timer that has run out cancels
// itself through this search. The first match wins: if the last callback scheduled a successor,
// that one was appended later, so the old timer is the one found.
template <class Matches>
int64_t findTimerIndex(RefArray* timers, Matches matches) {
    if (timers == nullptr) return -1;
    for (int64_t i = 0; i < timers->num; ++i) {
        if (matches(static_cast<Timer*>(timers->arr[i]))) return i;
    }
    return -1;
}

}  // namespace

void Scheduler::unschedule(const std::string& key, void* target) {
    if (target == nullptr || key.empty()) return;
    HashTimerEntry* element = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, element);
    if (element == nullptr) return;
    const int64_t index = findTimerIndex(element->timers, [&key](Timer* timer) {
        auto* keyed = dynamic_cast<TimerTargetCallback*>(timer);
        return keyed != nullptr && keyed->getKey() == key;
    });
    if (index < 0) return;

    auto* timer = static_cast<Timer*>(element->timers->arr[index]);
    // A timer running its callback must outlive the call: the pass releases
    // this extra reference once the timer returns.
    if (timer == element->currentTimer && !timer->isAborted()) {
        timer->retain();
        timer->setAborted();
    }
    refArrayRemoveObjectAtIndex(element->timers, index, true);
    // Keep the running pass from skipping the timer that moved into this slot.
    if (element->timerIndex >= index) element->timerIndex--;

    if (element->timers->num == 0) {
        // update() still reads this record's timer count and successor after the callback, so
        // while the target is being served the record is only flagged.
        if (currentTarget_ == element) {
            currentTargetSalvaged_ = true;
        } else {
            removeHashElement(element);
        }
    }
}

// Follows the same steps as the keyed version, matching on the member function pointer instead of
// the key.
void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (target == nullptr || selector == nullptr) return;
    void* key = target;
    HashTimerEntry* element = nullptr;
    HASH_FIND_PTR(hashForTimers_, &key, element);
    if (element == nullptr) return;
    const int64_t index = findTimerIndex(element->timers, [selector](Timer* timer) {
        auto* bound = dynamic_cast<TimerTargetSelector*>(timer);
        return bound != nullptr && bound->getSelector() == selector;
    });
    if (index < 0) return;

    auto* timer = static_cast<Timer*>(element->timers->arr[index]);
    if (timer == element->currentTimer && !timer->isAborted()) {
        timer->retain();
        timer->setAborted();
    }
    refArrayRemoveObjectAtIndex(element->timers, index, true);
    // Removing the running timer at index 0 gives -1 for a moment, which the loop's increment
    // turns back into 0; the index therefore has to be signed.
    if (element->timerIndex >= index) element->timerIndex--;

    if (element->timers->num == 0) {
        if (currentTarget_ == element) {
            currentTargetSalvaged_ = true;
        } else {
            removeHashElement(element);
        }
    }
}

// Releases the remaining timers and frees the record. uthash does not own its elements and reads
// their handle when unlinking, so HASH_DEL comes before the delete.
void Scheduler::removeHashElement(HashTimerEntry* element) {
    refArrayFree(element->timers);
    HASH_DEL(hashForTimers_, element);
    delete element;
}

// ---------------------------------------------------------------------------
// Per-frame callbacks

void Scheduler::priorityIn(ListEntry** list, const SchedulerFunc& callback, void* target,
                           int priority, bool paused) {
    auto* entry = new ListEntry();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    if (*list == nullptr) {
        DL_APPEND(*list, entry);
    } else {
        bool added = false;
        for (ListEntry* element = *list; element != nullptr; element = element->next) {
            // The strict comparison puts a new entry after those of equal priority: in a list of
            // 1, 3, 3 a new 2 goes before the first 3 and a new 3 goes to the end.
            if (priority < element->priority) {
                // The head's prev is the tail, not a predecessor, so inserting before the head
                // needs the macro, which also moves the head pointer. The manual linking below is
                // valid only past the first entry.
                if (element == *list) {
                    DL_PREPEND(*list, entry);
                } else {
                    entry->next = element;
                    entry->prev = element->prev;
                    element->prev->next = entry;
                    element->prev = entry;
                }
                added = true;
                break;
            }
        }
        if (!added) DL_APPEND(*list, entry);
    }

    // The hash record lets the entry be found and unlinked by target without walking the list.
    auto* hashElement = new HashUpdateEntry();
    hashElement->target = target;
    hashElement->list = list;
    hashElement->entry = entry;
    HASH_ADD_PTR(hashForUpdates_, target, hashElement);
}

void Scheduler::appendIn(ListEntry** list, const SchedulerFunc& callback, void* target,
                         bool paused) {
    // The priority keeps its default of 0, which schedulePerFrame later compares when the same
    // target is scheduled again.
    auto* entry = new ListEntry();
    entry->callback = callback;
    entry->target = target;
    entry->paused = paused;
    DL_APPEND(*list, entry);

    auto* hashElement = new HashUpdateEntry();
    hashElement->target = target;
    hashElement->list = list;
    hashElement->entry = entry;
    HASH_ADD_PTR(hashForUpdates_, target, hashElement);
}

void Scheduler::schedulePerFrame(const SchedulerFunc& callback, void* target, int priority,
                                 bool paused) {
    if (target == nullptr) {
        log("Scheduler::schedulePerFrame error: target is nullptr!");
        return;
    }
    HashUpdateEntry* hashElement = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, hashElement);
    // A target has at most one per-frame callback. The same priority leaves the present callback
    // and pause state alone; another priority drops the entry and links a new one.
    if (hashElement != nullptr) {
        if (hashElement->entry->priority == priority) return;
        unscheduleUpdate(target);
    }

    if (priority == 0) {
        appendIn(&updates0List_, callback, target, paused);
    } else if (priority < 0) {
        priorityIn(&updatesNegList_, callback, target, priority, paused);
    } else {
        priorityIn(&updatesPosList_, callback, target, priority, paused);
    }
}

void Scheduler::removeUpdateFromHash(ListEntry* entry) {
    HashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &entry->target, element);
    if (element == nullptr) return;

    // Unlinked at once so that nothing reaches it again; while a pass runs the
    // entry itself must live on, because the pass may be holding it.
    DL_DELETE(*element->list, element->entry);
    // The lock flag stays set through the timer phase too, so an entry removed by a timer callback
    // is also parked until update() frees it.
    if (updateHashLocked_) {
        element->entry->markedForDeletion = true;
        updateDeleteVector_.push_back(element->entry);
    } else {
        delete element->entry;
    }
    // The walk holds list entries but no hash records, so the record can go at once, and the
    // target can be scheduled again within the same pass.
    HASH_DEL(hashForUpdates_, element);
    delete element;
}

void Scheduler::unscheduleUpdate(void* target) {
    if (target == nullptr) return;
    HashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, element);
    if (element != nullptr) removeUpdateFromHash(element->entry);
}

// ---------------------------------------------------------------------------
// Bulk removal, pausing

void Scheduler::unscheduleAllForTarget(void* target) {
    if (target == nullptr) return;

    // Removes the target's timers and its per-frame callback, whether or not a pass is running.
    HashTimerEntry* element = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, element);
    if (element != nullptr) {
        if (element->timers != nullptr) {
            // Outside a timer callback currentTimer is null. The array holds no nulls, so the
            // search then fails and the pointer is not followed.
            if (refArrayContainsObject(element->timers, element->currentTimer) &&
                !element->currentTimer->isAborted()) {
                element->currentTimer->retain();
                element->currentTimer->setAborted();
            }
            refArrayRemoveAllObjects(element->timers);
        }
        // The emptied array stays with the record until update() has left its timer loop, which
        // still reads the count.
        if (currentTarget_ == element) {
            currentTargetSalvaged_ = true;
        } else {
            removeHashElement(element);
        }
    }

    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    unscheduleAllWithMinPriority(INT_MIN);
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    // Timers have no priority, so those of every target go whatever minPriority is.
    HashTimerEntry* element = hashForTimers_;
    while (element != nullptr) {
        // Removing the entry frees it; take its successor first.
        auto* next = static_cast<HashTimerEntry*>(element->hh.next);
        unscheduleAllForTarget(element->target);
        element = next;
    }

    ListEntry* entry = nullptr;
    ListEntry* tmp = nullptr;
    // The threshold selects among per-frame callbacks only: with 5, the negative and zero lists
    // are left alone and positive entries from 5 upwards are removed.
    if (minPriority < 0) {
        DL_FOREACH_SAFE(updatesNegList_, entry, tmp) {
            if (entry->priority >= minPriority) unscheduleUpdate(entry->target);
        }
    }
    if (minPriority <= 0) {
        DL_FOREACH_SAFE(updates0List_, entry, tmp) {
            unscheduleUpdate(entry->target);
        }
    }
    DL_FOREACH_SAFE(updatesPosList_, entry, tmp) {
        if (entry->priority >= minPriority) unscheduleUpdate(entry->target);
    }
}

// Sets the flag in both tables; a target found in neither is ignored, so a pause is not remembered
// for something scheduled later.
void Scheduler::pauseTarget(void* target) {
    HashTimerEntry* element = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, element);
    if (element != nullptr) element->paused = true;

    HashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, update);
    if (update != nullptr) update->entry->paused = true;
}

// Paused timers were not updated at all, so they go on from the time they had gathered and do not
// catch up.
void Scheduler::resumeTarget(void* target) {
    HashTimerEntry* element = nullptr;
    HASH_FIND_PTR(hashForTimers_, &target, element);
    if (element != nullptr) element->paused = false;

    HashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(hashForUpdates_, &target, update);
    if (update != nullptr) update->entry->paused = false;
}

// ---------------------------------------------------------------------------
// Posted functions and the frame

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    // Any thread may post. The lock covers just the append, and update() takes the same mutex when
    // it collects the functions.
    std::lock_guard<std::mutex> lock(performMutex_);
    functionsToPerform_.push_back(std::move(function));
}

void Scheduler::update(float dt) {
    // From here until the parked entries are freed, removed per-frame entries are kept alive.
    updateHashLocked_ = true;
    // The scaled time reaches per-frame callbacks and timers alike.
    dt *= timeScale_;

    // Per-frame callbacks: negative priorities, then 0, then positive. An
    // entry removed during the walk is unlinked but kept until the pass ends,
    // so the successor taken before each call stays valid.
    ListEntry* entry = nullptr;
    ListEntry* tmp = nullptr;
    // Pointers to the heads are used because a callback may change the first entry of a list that
    // is still to be walked.
    for (ListEntry** list : {&updatesNegList_, &updates0List_, &updatesPosList_}) {
        DL_FOREACH_SAFE(*list, entry, tmp) {
            // The mark matters when a callback removes the entry after it: that one has already
            // been taken as the successor, and it is skipped here while its own next link still
            // leads on.
            if (!entry->paused && !entry->markedForDeletion) entry->callback(dt);
        }
    }

    // Timers, target by target in the order the targets were first scheduled.
    for (HashTimerEntry* element = hashForTimers_; element != nullptr;) {
        currentTarget_ = element;
        currentTargetSalvaged_ = false;

        // Tested once per target, so when a callback pauses its own target, the target's remaining
        // timers still run in this frame.
        if (!element->paused) {
            // The number of timers is read anew each turn: callbacks may add
            // and remove timers of this very target.
            for (element->timerIndex = 0; element->timerIndex < element->timers->num;
                 ++element->timerIndex) {
                element->currentTimer =
                    static_cast<Timer*>(element->timers->arr[element->timerIndex]);
                element->currentTimer->update(dt);
                // Gives back the reference that unschedule or unscheduleAllForTarget added. This
                // may delete the timer, so currentTimer is cleared right after.
                if (element->currentTimer->isAborted()) {
                    element->currentTimer->release();
                }
                element->currentTimer = nullptr;
            }
        }

        // Read only after the callbacks, since they may have removed the following target or added
        // new ones, and before this record can be freed below.
        element = static_cast<HashTimerEntry*>(element->hh.next);
        // The count is checked again because a callback may remove the target's last timer and
        // then schedule another, in which case the record stays in use.
        if (currentTargetSalvaged_ && currentTarget_->timers->num == 0) {
            removeHashElement(currentTarget_);
        }
    }

    // Freed only after the timer phase, since timer callbacks can park entries as well.
    for (ListEntry* removed : updateDeleteVector_) delete removed;
    updateDeleteVector_.clear();

    updateHashLocked_ = false;
    currentTarget_ = nullptr;

    // Posted functions run outside the lock, so they may post again; what they
    // post waits for the next frame.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(performMutex_);
        // The swap takes the whole batch at once and leaves an empty queue, so the lock is held
        // only briefly; the functions then run in the order they were posted.
        functions.swap(functionsToPerform_);
    }
    for (auto& function : functions) function();
}

}  // namespace engine
