/*
 * Forwards each call at once, on the caller's thread, to delegates held as non-owning pointers in
 * one shared state. Typed text and deletions go through a single pointer and are dropped while it
 * is null. Keyboard notices walk the list front to back with the same mutable info, so a change
 * one delegate makes is seen by the next.
 */
#include "engine/base/TextInputDispatcher.h"

#include <list>

#include "engine/base/TextInputDelegate.h"

namespace engine {

struct TextInputDispatcher::Impl {
    std::list<TextInputDelegate*> delegates;
    TextInputDelegate* keyboardHolder = nullptr;
};

TextInputDispatcher* TextInputDispatcher::getInstance() {
    static TextInputDispatcher instance;
    return &instance;
}

TextInputDispatcher::TextInputDispatcher() : impl_(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is complete, because unique_ptr cannot delete an incomplete type.
TextInputDispatcher::~TextInputDispatcher() = default;

void TextInputDispatcher::dispatchInsertText(const char* text, size_t length) {
    if (text == nullptr || length == 0) return;
    if (impl_->keyboardHolder != nullptr) impl_->keyboardHolder->insertText(text, length);
}

void TextInputDispatcher::dispatchDeleteBackward() {
    if (impl_->keyboardHolder != nullptr) impl_->keyboardHolder->deleteBackward();
}

void TextInputDispatcher::dispatchKeyboardWillShow(KeyboardNotificationInfo& info) {
    // Null entries are skipped; erasing the current node from inside the callback would invalidate
    // this loop's iterator.
    for (TextInputDelegate* delegate : impl_->delegates) {
        if (delegate != nullptr) delegate->keyboardWillShow(info);
    }
}

void TextInputDispatcher::dispatchKeyboardDidShow(KeyboardNotificationInfo& info) {
    for (TextInputDelegate* delegate : impl_->delegates) {
        if (delegate != nullptr) delegate->keyboardDidShow(info);
    }
}

void TextInputDispatcher::dispatchKeyboardWillHide(KeyboardNotificationInfo& info) {
    for (TextInputDelegate* delegate : impl_->delegates) {
        if (delegate != nullptr) delegate->keyboardWillHide(info);
    }
}

void TextInputDispatcher::dispatchKeyboardDidHide(KeyboardNotificationInfo& info) {
    for (TextInputDelegate* delegate : impl_->delegates) {
        if (delegate != nullptr) delegate->keyboardDidHide(info);
    }
}

}  // namespace engine
