#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

class GVGameObject;
class GVUnit;

// A unit sent far enough to its rally point vanishes, waits, and reappears
// there instead of walking; shorter ways are walked as usual. It registers
// itself as its owner's movement skill.
class GVSkillUnitTeleport : public GVSkill {
public:
    static GVSkillUnitTeleport* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool doMovement(const engine::Vec2& point) override;
    // A teleport cut short (a new rally order cancels it) brings the unit
    // back in play where it stands: left as it was, the unit would stay
    // hidden and out of play for good.
    void cancelActiveCustom() override;

    void setUnitPosition(const engine::Vec2& point);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitTeleport() = default;

    // Hidden, the unit is moved to the rally point and waits there.
    void vanishTo(const engine::Vec2& rally);
    // Shown again, and faded in when it faded out.
    void reappear();
    // The arrival sound and animation.
    void land();
    // The unit back in play where it reappeared, which becomes its rally
    // point.
    void arrive();

    float teleportDuration = 0.0f;
    int minDistance = 0;
    bool facing = false;
    bool doZeroing = true;
    engine::ValueMap soundTeleport;
    // From the vanishing until the arrival.
    bool away = false;
};

// A unit sent far enough walks its own way: its own animations, a speed
// multiplier, health bar and shadow hidden and status effects cleared, and
// switches back on arrival (or when the walk is cancelled).
class GVSKillUnitSpecialWalk : public GVSkill {
public:
    enum Phase : int { PhaseStarting = 0, PhaseWalking = 1, PhaseArriving = 2, PhaseIdle = 3 };

    static GVSKillUnitSpecialWalk* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    void finish() override;
    void cancelActiveCustom() override;
    bool onWalkArrived() override;
    bool doMovement(const engine::Vec2& point) override;
    bool preventsMoving() override;

    void arrive();
    void startWalkLoop();

    int getPhase() const { return phase; }
    const engine::Vec2& getWalkTarget() const { return target; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSKillUnitSpecialWalk() = default;

    // Heads the unit for `point`.
    void headFor(GVUnit* unit, const engine::Vec2& point);
    // Speed, health bar, shadow and active flag back as before the walk.
    void restoreUnit();

    engine::Vec2 target;
    int minDistance = 0;
    int phase = PhaseIdle;
};
