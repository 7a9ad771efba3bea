#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

class Touch;

// One phase of one or more fingers. The touches belong to the view that sends
// the event; the event does not retain them.
class EventTouch : public Event {
public:
    static constexpr int MAX_TOUCHES = 15;

    enum class EventCode : int32_t {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELLED = 3,
    };

    EventTouch();

    EventCode getEventCode() const { return eventCode_; }
    void setEventCode(EventCode eventCode) { eventCode_ = eventCode; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

private:
    EventCode eventCode_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

}  // namespace engine
