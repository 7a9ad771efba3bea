#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"

// The pop-up that announces cards the player receives during a stage. It
// shows its cards one after another; closing the last one runs the close
// callback with that card's id and takes the pop-up away.
class NewCardScreenPopup : public engine::Layer {
public:
    using CloseCallback = std::function<void(const std::string& cardId)>;

    static NewCardScreenPopup* create();

    // An empty list closes at once (the callback gets an empty id).
    void show(const std::vector<std::string>& cardIds, CloseCallback onClose);
    // The player closes the card on show.
    void close();

    const std::vector<std::string>& getCardIds() const { return cardIds_; }
    // The card on show; empty once every card was closed.
    std::string getCurrentCard() const;
    bool isShowing() const { return showing_; }

protected:
    NewCardScreenPopup() = default;

private:
    void finish(const std::string& lastCard);

    std::vector<std::string> cardIds_;
    size_t current_ = 0;
    bool showing_ = false;
    CloseCallback onClose_;
};
