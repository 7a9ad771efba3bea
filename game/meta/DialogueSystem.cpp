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
