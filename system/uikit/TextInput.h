#pragma once

#include <string>

namespace uik {

// What a responder adopts to receive typed text: UIKeyInput with the marked
// (uncommitted) text of UITextInput. While such a responder is first
// responder the keyboard is up and the host sends it text.
class TextInput {
public:
    virtual ~TextInput() = default;

    virtual bool hasText() const = 0;
    // Text committed by the keyboard, UTF-8; "\n" for the return key.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // Text being composed by an input method; it replaces the previous one.
    virtual void setMarkedText(const std::string& text) = 0;
    // Composition given up: what is marked is committed as it stands.
    virtual void unmarkText() = 0;
};

}  // namespace uik
