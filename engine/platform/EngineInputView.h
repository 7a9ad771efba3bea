#pragma once

#include <optional>
#include <string>

#include "system/uikit/TextInput.h"
#include "system/uikit/View.h"

namespace engine {

// An invisible view that holds the keyboard while the game wants text: what
// is typed goes to the engine's text-input dispatcher. It is in the view
// tree only while the keyboard is up.
class EngineInputView : public uik::View, public uik::TextInput {
public:
    explicit EngineInputView(uik::CGRect frame);
    ~EngineInputView() override;

    bool canBecomeFirstResponder() const override { return true; }
    // A touch on it puts the keyboard away.
    void touchesBegan(const uik::TouchSet& touches) override;

    // Never answers true: the view keeps no text of its own.
    bool hasText() const override { return false; }
    // Drops any marked text, then passes the text on.
    void insertText(const std::string& text) override;
    // Drops any marked text, then passes a delete-backward on.
    void deleteBackward() override;
    void setMarkedText(const std::string& text) override;
    // Passes the marked text on as typed, then drops it.
    void unmarkText() override;

    const std::optional<std::string>& markedText() const { return markedText_; }
    // Off, as UITextAutocorrectionTypeNo.
    long autocorrectionType() const { return autocorrectionType_; }

private:
    std::optional<std::string> markedText_;
    long autocorrectionType_ = 1;
};

}  // namespace engine
