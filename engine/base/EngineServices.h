#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class EventDispatcher;
class Scheduler;

// The shared services that the console, the controllers and the HTTP client
// reach, in one place: the main thread's scheduler and event dispatcher and
// the receiver of simulated touches. Main thread only, except
// postToMainThread.
namespace services {

Scheduler* scheduler();
EventDispatcher* eventDispatcher();

// Queues `function` on the scheduler's posted functions; it runs at the end
// of the next scheduler update. Any thread.
void postToMainThread(std::function<void()> function);

// Takes touches as the platform view reports them: parallel arrays of
// `count` identifiers and points in view coordinates.
class TouchReceiver {
public:
    virtual ~TouchReceiver() = default;
    virtual void handleTouchesBegin(int count, intptr_t ids[], float xs[], float ys[]) = 0;
    virtual void handleTouchesMove(int count, intptr_t ids[], float xs[], float ys[]) = 0;
    virtual void handleTouchesEnd(int count, intptr_t ids[], float xs[], float ys[]) = 0;
};

// The receiver of the console's simulated touches (the view); null when
// there is none, and then simulated touches go nowhere.
TouchReceiver* touchReceiver();
void setTouchReceiver(TouchReceiver* receiver);

}  // namespace services
}  // namespace engine
