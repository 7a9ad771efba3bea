#pragma once

#include "game/modifiers/GVModifier.h"

namespace engine {
class EventListenerCustom;
}

// Scales the damage factor of a tower or unit, of the objects attached to
// it and, for a tower that shares its modifiers with its soldiers, of its
// soldiers. With "use_divisor" the bonus is an aura's share: it is split
// among the objects the source's aura currently covers, and follows the
// "aura_size" events of that source.
class GVModifierDamageMultiplier : public GVModifier {
public:
    ~GVModifierDamageMultiplier() override;

    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void setupFromData() override;
    void remove() override;

    void applyFactor();
    void removeFactor();

    float getAppliedMultiplier() const { return applied; }
    int getDivisor() const { return divisor; }

private:
    void onAuraSize(void* owner);
    void dropAuraListener();

    float applied = 0.0f;  // 0: nothing applied
    int divisor = 1;
    engine::EventListenerCustom* auraListener = nullptr;  // retained while registered
};

// Scales the range of the target's main attack and of the attacks of the
// objects attached to it.
class GVModifierRangeMultiplier : public GVModifier {
public:
    void setupFromData() override;
    void remove() override;

    void applyFactor();
    void removeFactor();

private:
    float applied = 0.0f;
};

// Adds a chance to miss to every skill of the target and of the objects
// attached to it.
class GVModifierMissChance : public GVModifier {
public:
    void setupFromData() override;
    void remove() override;

    void applyChance();
    void removeChance();

private:
    float applied = 0.0f;
};

// Scales the damage a unit takes.
class GVModifierReceiveDamage : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void setupFromData() override;
    void remove() override;

private:
    // The factor actually multiplied in, so removal divides by exactly it
    // even when the level changed in between; 0 while none is applied.
    float applied = 0.0f;
};
