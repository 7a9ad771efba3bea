#pragma once

#include <cstdint>

#include "engine/base/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    // Key codes are plain integers: input tables mix them with controller
    // codes, so they convert to int freely.
    enum KeyCode : int32_t {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_TAB = 8,
        KEY_RETURN = 10,
        KEY_SHIFT = 12,
        KEY_CTRL = 14,
        KEY_ALT = 16,
        KEY_PG_UP = 22,
        KEY_PG_DOWN = 25,
        KEY_ARROW_LEFT = 26,
        KEY_ARROW_RIGHT = 27,
        KEY_ARROW_UP = 28,
        KEY_ARROW_DOWN = 29,
        KEY_SPACE = 59,
        KEY_MINUS = 73,
        KEY_PERIOD = 74,
        KEY_0 = 76,
        KEY_1 = 77,
        KEY_2 = 78,
        KEY_3 = 79,
        KEY_4 = 80,
        KEY_EQUAL = 89,
        KEY_A = 124,
        KEY_E = 128,
        KEY_R = 141,
        KEY_W = 146,
        KEY_ENTER = 164,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed);

    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return isPressed_; }

private:
    KeyCode keyCode_;
    bool isPressed_;
};

}  // namespace engine
