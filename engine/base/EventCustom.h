#pragma once

#include <string>

#include "engine/base/Event.h"

namespace engine {

// A named event. Its name is the identifier of the listeners it reaches; the
// user data is whatever the sender chose and is never owned by the event.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName);

    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    const std::string& getEventName() const { return eventName_; }

private:
    void* userData_ = nullptr;
    std::string eventName_;
};

}  // namespace engine
