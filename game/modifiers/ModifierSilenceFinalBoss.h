#pragma once

#include "game/modifiers/GVModifierSilence.h"

// The closing effect a final boss puts on a tower. For a safe time the
// player may break it by touching the tower more than "touch_amount" times;
// once the safe time is over the tower is silenced until the effect ends.
// While attached it takes every touch of the tower, which is then neither
// selected nor used.
class ModifierSilenceFinalBoss : public GVModifierSilence {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void update() override;
    void remove() override;

    // A touch on the tower; always false, which ends the tower's own touch
    // handling.
    bool onTowerTouch();

    int getTouchCount() const { return touchCount; }
    bool isSilenced() const { return silenced; }
    bool isBroken() const { return broken; }

private:
    void playCloseAnimations();

    int touchCount = 0;
    bool silenced = false;
    float elapsed = 0.0f;
    float safeTime = 0.0f;
    bool broken = false;
};
