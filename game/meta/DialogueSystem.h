#pragma once

#include <functional>

#include "engine/base/Value.h"

// Runs the dialogues of a stage: the lines of one dialogue are shown one
// after another, and the completion function runs when the last one has
// gone (or the dialogue is skipped).
class DialogueSystem {
public:
    static DialogueSystem* getInstance();

    // Starts a dialogue after `delay` seconds; `inStage` makes the level's
    // hero the speaker. A dialogue already running is replaced without its
    // completion.
    void startDialogue(const engine::ValueVector& lines, bool inStage,
                       std::function<void()> onEnd, float delay);
    bool isShowing() const { return showing_; }
    bool isInStage() const { return inStage_; }
    float getDelay() const { return delay_; }
    const engine::ValueVector& getLines() const { return lines_; }
    // Ends the dialogue now and runs its completion.
    void endDialogue();
    // Keys held on the overlay's continue button: a press adds one, a
    // release takes one away (never below 0). A long hold skips the
    // dialogue, a short one moves to the next line.
    void beginKeyHold() { ++heldKeys_; }
    void endKeyHold() {
        if (heldKeys_ > 0) --heldKeys_;
    }
    int getHeldKeyCount() const { return heldKeys_; }

    // Counts one tap on the overlay while a dialogue is showing.
    void registerTap();
    int getTapCount() const { return taps_; }
    // Advances the overlay's timers while a dialogue is showing: the time
    // the dialogue has been up, and how long the continue button has been
    // held (back to 0 when released).
    void update(float dt);
    float getShownTime() const { return shownTime_; }
    float getHoldTime() const { return holdTime_; }

private:
    engine::ValueVector lines_;
    std::function<void()> onEnd_;
    bool inStage_ = false;
    bool showing_ = false;
    float delay_ = 0.0f;
    int heldKeys_ = 0;
    int taps_ = 0;
    float shownTime_ = 0.0f;
    float holdTime_ = 0.0f;
};
