#include "engine/base/EventListener.h"

namespace engine {

EventListener::EventListener() = default;

EventListener::~EventListener() = default;

bool EventListener::init(Type type, const ListenerID& listenerID, const Callback& callback) {
    onEvent_ = callback;
    type_ = type;
    listenerID_ = listenerID;
    isRegistered_ = false;
    paused_ = false;
    isEnabled_ = true;
    return true;
}

}  // namespace engine
