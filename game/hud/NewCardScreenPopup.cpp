/*
 * Steps through a list of card ids, one per close() call, and reports the last id once the list is
 * used up. show() resets the position and stores the callback; finish() is the single exit, for an
 * empty list too.
 */
#include "game/hud/NewCardScreenPopup.h"

#include <utility>

#include "engine/base/InitAndAutorelease.h"

NewCardScreenPopup* NewCardScreenPopup::create() {
    return engine::initAndAutorelease(new NewCardScreenPopup(), [](NewCardScreenPopup* popup) {
        if (!popup->init()) return false;
        popup->setName("NewCardScreenPopup");
        return true;
    });
}

void NewCardScreenPopup::show(const std::vector<std::string>& cardIds, CloseCallback onClose) {
    cardIds_ = cardIds;
    current_ = 0;
    onClose_ = std::move(onClose);
    showing_ = true;
    setVisible(true);
    if (cardIds_.empty()) finish("");
}

std::string NewCardScreenPopup::getCurrentCard() const {
    return showing_ && current_ < cardIds_.size() ? cardIds_[current_] : std::string();
}

void NewCardScreenPopup::close() {
    if (!showing_) return;
    // Read before the increment, since afterwards the index is past the end. With ids {a, b}, the
    // first close moves to b and the second calls finish("b").
    const std::string card = getCurrentCard();
    if (++current_ < cardIds_.size()) return;
    finish(card);
}

void NewCardScreenPopup::finish(const std::string& lastCard) {
    showing_ = false;
    // The callback may open the next pop-up or leave the stage; the pop-up
    // stays alive until it returns.
    retain();
    // Moved to a local first, so a callback that calls show() again can store a new one without
    // overwriting the function being run.
    CloseCallback done = std::move(onClose_);
    onClose_ = nullptr;
    removeFromParent();
    if (done) done(lastCard);
    release();
}
