#include "engine/base/EngineServices.h"

#include "engine/base/EventDispatcher.h"
#include "engine/base/Scheduler.h"

namespace engine::services {

namespace {

TouchReceiver* receiver = nullptr;

}  // namespace

Scheduler* scheduler() {
    static Scheduler* instance = new Scheduler();
    return instance;
}

EventDispatcher* eventDispatcher() {
    static EventDispatcher* instance = [] {
        auto* dispatcher = new EventDispatcher();
        dispatcher->setEnabled(true);
        return dispatcher;
    }();
    return instance;
}

void postToMainThread(std::function<void()> function) {
    scheduler()->performFunctionInMainThread(std::move(function));
}

TouchReceiver* touchReceiver() {
    return receiver;
}

void setTouchReceiver(TouchReceiver* r) {
    receiver = r;
}

}  // namespace engine::services
