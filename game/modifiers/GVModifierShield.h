#pragma once

#include "game/modifiers/GVModifier.h"

class GVHealthBar;

// Absorbs blows before they reach the unit: a damage pool ("shield_type" 1,
// "block_damage_total" points, optionally shown by a bar over the unit) or
// a number of hits ("shield_type" 0, "block_hits_amount"; 0 never breaks).
// It breaks, with its end animations, when the pool or the hits are used
// up. It sits in the unit's shield slot while it lasts.
class GVModifierShield : public GVModifier {
public:
    static constexpr int kHitCount = 0;
    static constexpr int kDamagePool = 1;

    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;
    void startDuration() override;
    void remove() override;

    // What goes on down the unit's damage path; 0 ends the blow there.
    int absorbDamage(int amount, float penetration);

    bool isActive() const { return active; }
    int getPool() const { return pool; }
    int getHitsTaken() const { return hitsTaken; }
    GVHealthBar* getBar() const { return bar; }

private:
    void makeBar();
    void showPool();
    // "hit_fx" at the unit's hit position, for a blow the pool took.
    void showHitFx();

    bool active = false;
    int shieldType = kHitCount;
    int hitsTaken = 0;
    int hitsToBreak = 0;
    int pool = 0;
    GVHealthBar* bar = nullptr;  // a child of the unit
};
