#pragma once

#include "game/modifiers/GVModifier.h"

// Lifts a unit into the air: it rises 14 points tilting away, bobs while the
// effect lasts and cannot be blocked, targeted or hurt, and sinks back when
// the effect ends. Its shadow stays on the ground meanwhile. Asking for the
// end lets the current movement finish; the modifier leaves the unit when it
// has landed.
class GVModifierLevitate : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void remove() override;

    void startLevitation();
    void bob();
    void land();

    bool isEndAsked() const { return endAsked; }

private:
    bool pause = false;
    bool savedCanBeBlocked = true;
    bool savedCanBeTargeted = true;
    bool endAsked = false;
    float savedReceivedDamageFactor = 1.0f;
    // The unit's state was changed by startLevitation and not yet restored.
    bool lifted = false;
};

// Frightens a unit: it turns and walks back along its path, its skills are
// silenced and its speed changes. An enemy that is back at the start of its
// path is freed early.
class GVModifierIntimidation : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void update() override;
    void remove() override;
    void setupFromData() override;

private:
    bool savedCanBeBlocked = true;
    // The factor the speed was multiplied by, taken out again at the end
    // whatever the level has become since.
    float appliedSpeedFactor = 1.0f;
    bool applied = false;
};
