#include "engine/base/EventListenerCustom.h"

#include <new>

#include "engine/base/EventCustom.h"

namespace engine {

EventListenerCustom::EventListenerCustom() = default;

bool EventListenerCustom::init(const std::string& listenerId,
                               const std::function<void(EventCustom*)>& callback) {
    onCustomEvent = callback;
    auto listener = [this](Event* event) {
        // A custom name may collide with a built-in identifier; only custom
        // events are handed on.
        if (event->getType() != Event::Type::CUSTOM) return;
        if (onCustomEvent) onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(Type::CUSTOM, listenerId, listener);
}

EventListenerCustom* EventListenerCustom::create(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    auto* listener = new (std::nothrow) EventListenerCustom();
    if (listener == nullptr) return nullptr;
    if (!listener->init(eventName, callback)) {
        delete listener;
        return nullptr;
    }
    listener->autorelease();
    return listener;
}

bool EventListenerCustom::checkAvailable() {
    return static_cast<bool>(getOnEvent()) && static_cast<bool>(onCustomEvent);
}

EventListenerCustom* EventListenerCustom::clone() {
    return create(getListenerID(), onCustomEvent);
}

}  // namespace engine
