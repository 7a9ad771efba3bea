#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// A unit that blows up instead of dying: once its health falls below
// "health_to_activate" it enters a timed death loop (with fresh health,
// "health_in_loop", and no more stuns), then plays its end animation,
// explodes "action_time_on_end" seconds into it (area damage and an optional
// modifier) and leaves the game without a death.
class GVSkillExplosionDeath : public GVSkillUnitAnimation {
public:
    static GVSkillExplosionDeath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // Never without "health_to_activate"; else while health is below it.
    bool canStart() override;
    void start() override;
    // The animated finish, then the owner leaves the game.
    void finish() override;
    void loadLevelValues() override;
    // The end of the timed loop: the end animation with the explosion; an
    // empty name ends the cast without one.
    void finishLoop(std::string endName) override;

    // The blast, once per end animation.
    void explode();

    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillExplosionDeath() = default;

    int damageMin = 0;
    int damageMax = 0;
    float actionTimeOnEnd = 0.0f;
    int damageType = 3;
    // From the start of the end animation until the explosion.
    bool explosionPending = false;
};
