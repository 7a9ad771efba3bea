#pragma once

#include <cstdint>

#include "game/core/GVGameObject.h"

// The small red or green badge that tells the player something needs a
// look. Its owner creates it once, places it and switches it on and off.
// Shown, it plays its "in" animation after the given delay; a red one also
// plays "run" again and again, each pass after the same random wait of
// 1.3 to 2.0 s and followed by 1.2 s of rest. A badge with the flare sweeps
// the flare along its banner before each "run".
class UIMapAlertIcon : public GVGameObject {
public:
    static constexpr const char* kFlareAnimations = "level_container_flare_animation.plist";

    static UIMapAlertIcon* create(bool isRed, bool hasFlare);

    virtual bool init(bool red, bool flare);
    // Starts from scratch every time: what ran stops, a new wait is drawn.
    void setAlertVisible(bool visible, float delay);

    // The skeleton draws its own alphas: the opacity the badge shows (its
    // own, and its owner's when they cascade) reaches it as its factor, so
    // the badge fades with the card or panel it sits on.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    bool isRedBadge() const { return isRed; }
    GVGameObject* getFlare() const { return flare; }
    // How many "run" passes have started since the badge was made.
    int getRunCount() const { return runCount_; }

protected:
    UIMapAlertIcon() = default;

private:
    using GVGameObject::init;

    bool isRed = true;
    bool hasFlare = false;
    GVGameObject* flare = nullptr;  // a child
    int runCount_ = 0;
};
