/*
 * Receives the keyboard's text and passes it to the text-input dispatcher, holding marked text
 * back until unmarkText commits it or an insertion or deletion discards it.
 */
#include "engine/platform/EngineInputView.h"

#include "engine/base/TextInputDispatcher.h"

namespace engine {

EngineInputView::EngineInputView(uik::CGRect frame) : uik::View(frame) {}

EngineInputView::~EngineInputView() {
    removeFromSuperview();
}

void EngineInputView::touchesBegan(const uik::TouchSet& /*touches*/) {
    // Any touch on this view puts the keyboard away.
    resignFirstResponder();
    removeFromSuperview();
}

void EngineInputView::insertText(const std::string& text) {
    // Discarded even when the text is empty, so a later unmarkText cannot insert it.
    markedText_.reset();
    if (!text.empty())
        TextInputDispatcher::getInstance()->dispatchInsertText(text.data(), text.size());
}

void EngineInputView::deleteBackward() {
    markedText_.reset();
    TextInputDispatcher::getInstance()->dispatchDeleteBackward();
}

void EngineInputView::setMarkedText(const std::string& text) {
    if (markedText_ && *markedText_ == text) return;
    markedText_ = text;
}

void EngineInputView::unmarkText() {
    if (!markedText_) return;
    // Copied because the reset destroys the original before the dispatch.
    const std::string text = *markedText_;
    markedText_.reset();
    TextInputDispatcher::getInstance()->dispatchInsertText(text.data(), text.size());
}

}  // namespace engine
