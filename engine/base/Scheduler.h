#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler;

// A timer scheduled with this repeat count runs until it is unscheduled.
inline constexpr uint32_t kRepeatForever = 0xFFFFFFFEu;

// A timed callback: a member function of the target taking the delta time.
using SEL_SCHEDULE = void (Ref::*)(float);
using SchedulerFunc = std::function<void(float)>;

// One timer of a target: counts time and fires its callback at its interval,
// after an optional delay, a given number of times or forever.
class Timer : public Ref {
public:
    // Arms the timer anew: it starts counting at the next update.
    void setupTimerWithInterval(float seconds, uint32_t repeat, float delay);
    // Advances the timer by `dt`, firing it as often as that time allows.
    void update(float dt);

    virtual void trigger(float dt) = 0;
    virtual void cancel() = 0;

    float getInterval() const { return interval_; }
    void setInterval(float interval) { interval_ = interval; }
    bool isAborted() const { return aborted_; }
    void setAborted() { aborted_ = true; }
    // True once a timer that does not run forever has fired its last time.
    bool isExhausted() const { return !runForever_ && timesExecuted_ > repeat_; }

protected:
    Timer();

    Scheduler* scheduler_ = nullptr;
    float elapsed_ = -1;
    bool runForever_ = false;
    bool useDelay_ = false;
    uint32_t timesExecuted_ = 0;
    uint32_t repeat_ = 0;
    float delay_ = 0;
    float interval_ = 0;
    bool aborted_ = false;
};

class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector();
    bool initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                          uint32_t repeat, float delay);

    SEL_SCHEDULE getSelector() const { return selector_; }
    void trigger(float dt) override;
    void cancel() override;

private:
    Ref* target_ = nullptr;
    SEL_SCHEDULE selector_ = nullptr;
};

class TimerTargetCallback : public Timer {
public:
    TimerTargetCallback();
    bool initWithCallback(Scheduler* scheduler, const SchedulerFunc& callback, void* target,
                          const std::string& key, float seconds, uint32_t repeat, float delay);

    const SchedulerFunc& getCallback() const { return callback_; }
    const std::string& getKey() const { return key_; }
    void trigger(float dt) override;
    void cancel() override;

private:
    void* target_ = nullptr;
    SchedulerFunc callback_;
    std::string key_;
};

// The clock-driven dispatcher of the frame. Each `update` runs the per-frame
// callbacks by priority, then the keyed timers, then the functions posted from
// other threads. Targets are plain addresses and are never retained.
//
// Everything but `performFunctionInMainThread` belongs to the main thread.
class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return timeScale_; }
    // Every delta handed out is multiplied by the scale (slow motion below 1).
    void setTimeScale(float timeScale) { timeScale_ = timeScale; }

    void update(float dt);

    // Adds a keyed timer, or re-arms the target's live timer with that key.
    // `paused` only counts for a target that has no timers yet.
    void schedule(const SchedulerFunc& callback, void* target, float interval, uint32_t repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, uint32_t repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);

    // Gives the target a callback run once per frame. Lower priorities run
    // first; equal priorities run in the order they were scheduled.
    void schedulePerFrame(const SchedulerFunc& callback, void* target, int priority, bool paused);
    // Runs `target->update(dt)` once per frame.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unscheduleUpdate(void* target);

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    // Removes every timer, and every per-frame callback whose priority is at
    // least `minPriority`.
    void unscheduleAllWithMinPriority(int minPriority);

    void pauseTarget(void* target);
    void resumeTarget(void* target);

    // Queues `function` to run on the main thread at the end of the next
    // update. Safe to call from any thread.
    void performFunctionInMainThread(std::function<void()> function);

private:
    struct ListEntry;
    struct HashUpdateEntry;
    struct HashTimerEntry;

    void appendIn(ListEntry** list, const SchedulerFunc& callback, void* target, bool paused);
    void priorityIn(ListEntry** list, const SchedulerFunc& callback, void* target, int priority,
                    bool paused);
    void removeUpdateFromHash(ListEntry* entry);
    void removeHashElement(HashTimerEntry* element);
    void scheduleTimer(Timer* timer, void* target, bool paused);

    float timeScale_ = 1.0f;
    ListEntry* updatesNegList_ = nullptr;
    ListEntry* updates0List_ = nullptr;
    ListEntry* updatesPosList_ = nullptr;
    HashUpdateEntry* hashForUpdates_ = nullptr;
    std::vector<ListEntry*> updateDeleteVector_;
    HashTimerEntry* hashForTimers_ = nullptr;
    HashTimerEntry* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
    bool updateHashLocked_ = false;

    std::vector<std::function<void()>> functionsToPerform_;
    std::mutex performMutex_;
};

}  // namespace engine
