/*
 * Keeps the state of one dialogue at a time. startDialogue fills it, update and registerTap count
 * only while it shows, and endDialogue closes it and hands control to the completion.
 */
#include "game/meta/DialogueSystem.h"

#include <utility>

DialogueSystem* DialogueSystem::getInstance() {
    static DialogueSystem instance;
    return &instance;
}

void DialogueSystem::startDialogue(const engine::ValueVector& lines, bool inStage,
                                   std::function<void()> onEnd, float delay) {
    lines_ = lines;
    inStage_ = inStage;
    onEnd_ = std::move(onEnd);
    delay_ = delay;
    showing_ = true;
    taps_ = 0;
    shownTime_ = 0.0f;
    // heldKeys_ is not reset: a key still down goes on counting in the new dialogue.
    holdTime_ = 0.0f;
}

void DialogueSystem::registerTap() {
    if (showing_) ++taps_;
}

void DialogueSystem::update(float dt) {
    if (!showing_) return;
    shownTime_ += dt;
    holdTime_ = heldKeys_ > 0 ? holdTime_ + dt : 0.0f;
}

void DialogueSystem::endDialogue() {
    if (!showing_) return;
    showing_ = false;
    lines_.clear();
    // The completion may start the next dialogue: take it out first.
    std::function<void()> done = std::move(onEnd_);
    onEnd_ = nullptr;
    if (done) done();
}
