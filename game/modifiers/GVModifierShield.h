#pragma once

#include "game/modifiers/GVModifier.h"

// An absorbing status effect. A points shield ("shield_type" "points",
// "points") soaks up part of each hit from its points; a hits shield
// ("shield_type" "hits", "hits") swallows whole hits. Either is taken off
// its object once it is used up.
class GVModifierShield : public GVModifier {
public:
    bool init(GVGameObject* target, engine::ValueMap description, GVGameObject* source) override;

    // The damage let through. A points shield takes (1 - penetration) x
    // damage from its points and, below 1 point, is removed and lets the
    // overflow through as well; a hits shield swallows the hit.
    int absorbDamage(int damage, float penetration);

    bool isHitsShield() const { return hitsShield_; }
    float getPoints() const { return points_; }
    int getHitsLeft() const { return hitsLeft_; }

private:
    bool hitsShield_ = false;
    float points_ = 0.0f;
    int hitsLeft_ = 0;
};
