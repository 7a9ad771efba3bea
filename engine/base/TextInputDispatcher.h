#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class TextInputDelegate;
struct KeyboardNotificationInfo;

// The process-wide switchboard between the platform's text input and keyboard
// notices and the delegates that want them. Typed text goes to the delegate
// that holds the keyboard; keyboard notices go to every delegate. Nothing in
// the engine attaches a delegate, so in practice every dispatch reaches nobody.
class TextInputDispatcher {
public:
    // Created on first use (safe from any thread), destroyed at exit.
    static TextInputDispatcher* getInstance();

    ~TextInputDispatcher();
    TextInputDispatcher(const TextInputDispatcher&) = delete;
    TextInputDispatcher& operator=(const TextInputDispatcher&) = delete;

    // Null or empty text is dropped.
    void dispatchInsertText(const char* text, size_t length);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow(KeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(KeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(KeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(KeyboardNotificationInfo& info);

private:
    struct Impl;

    TextInputDispatcher();

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
