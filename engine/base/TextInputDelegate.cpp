/*
 * Gives each input and keyboard hook an empty body, so a subclass overrides just the ones it needs
 * and the other calls do nothing.
 */
#include "engine/base/TextInputDelegate.h"

namespace engine {

TextInputDelegate::~TextInputDelegate() = default;

void TextInputDelegate::insertText(const char* /*text*/, size_t /*length*/) {}

void TextInputDelegate::deleteBackward() {}

void TextInputDelegate::keyboardWillShow(KeyboardNotificationInfo& /*info*/) {}

void TextInputDelegate::keyboardDidShow(KeyboardNotificationInfo& /*info*/) {}

void TextInputDelegate::keyboardWillHide(KeyboardNotificationInfo& /*info*/) {}

void TextInputDelegate::keyboardDidHide(KeyboardNotificationInfo& /*info*/) {}

}  // namespace engine
