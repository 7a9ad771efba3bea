#pragma once

#include "engine/2d/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// The player's plutonium inside a stage, near the top-left corner. When the
// amount grows it counts up in at most ten pops, each with a white flash and
// a glowing icon, over a looping sound; when it falls it is set at once.
// Refreshes itself on "update_currencies". The text of the amount label is
// the only record of the value shown, so a refresh during a count goes on
// from what is on screen.
class UICurrenciesIngame : public engine::Node {
public:
    static UICurrenciesIngame* create();
    ~UICurrenciesIngame() override;

    bool init() override;
    // Moves the amount `label` shows from `from` to `to`: resets the flash
    // copy and glow icon, then counts up (growth), sets at once (a fall) or
    // leaves the text alone (no change). The label's tag holds the id of the
    // counting loop sound while a count runs, -1 otherwise.
    void labelAnimation(engine::Label* label, engine::Sprite* icon, engine::Label* flashLabel,
                        engine::Sprite* flashIcon, int from, int to);

    engine::Label* getAmountLabel() const { return amountLabel; }
    engine::Label* getFlashLabel() const { return flashLabel; }
    engine::Sprite* getGlowIcon() const { return glowIcon; }

    static constexpr const char* kLoopSound = "vl_sfx_addPlutoniumRemake_LOOP";

protected:
    UICurrenciesIngame() = default;

private:
    void refresh();

    engine::Label* amountLabel = nullptr;
    engine::Sprite* icon = nullptr;
    engine::Sprite* glowIcon = nullptr;
    engine::Label* flashLabel = nullptr;
};
