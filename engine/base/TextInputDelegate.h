#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"

namespace engine {

// The on-screen keyboard's frame before and after a change, in the engine's
// coordinates, and how long the change animates.
struct KeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0.0f;
};

// An object that takes typed text or follows the on-screen keyboard.
class TextInputDelegate {
public:
    virtual ~TextInputDelegate();

    // `text` holds `length` bytes of UTF-8, not terminated.
    virtual void insertText(const char* text, size_t length);
    virtual void deleteBackward();
    virtual void keyboardWillShow(KeyboardNotificationInfo& info);
    virtual void keyboardDidShow(KeyboardNotificationInfo& info);
    virtual void keyboardWillHide(KeyboardNotificationInfo& info);
    virtual void keyboardDidHide(KeyboardNotificationInfo& info);
};

}  // namespace engine
