#pragma once

#include <functional>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

class GVGameObject;
class GVUnit;

// The owner vanishes where it stands, reappears beside an enemy in reach,
// kills it outright during its appear animation, vanishes again and comes
// back to where it started. A unit standing on a holder (a tower) is taken
// off it for the attack and put back on its return. The owner is out of play
// for the whole cycle; a cancel brings it straight back, visible and active.
class GVSkillUnitMoveToTargetAndInstakill : public GVSkill {
public:
    static GVSkillUnitMoveToTargetAndInstakill* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void start() override;
    void finish() override;
    bool isValidTarget(GVUnit* unit) override;
    void cancelActiveCustom() override;

    // Shows the owner beside the target (or where it stands when the target
    // is gone, and finishes).
    virtual void appearAtTarget();
    virtual void killTarget();
    // Leaves the target: vanishes and reappears at the origin.
    virtual void returnToOrigin();
    void reappearAtOrigin();

    const engine::Vec2& getOrigin() const { return origin; }
    bool wasStandingFree() const { return wasFree; }
    bool isDetached() const { return detached; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitMoveToTargetAndInstakill() = default;

    GVUnit* ownerAsUnit() const;
    // Where the owner stands beside `unit`: on its greater-x side, mirrored,
    // when the unit is mirrored, else on its smaller-x side; the owner is
    // turned accordingly.
    engine::Vec2 placeBeside(GVUnit* unit, int offset);
    // Takes the owner off its holder (once) and shows it at `point`.
    void showAt(const engine::Vec2& point);
    // A unit taken off its holder for this attack goes back on it.
    void reattach();
    // Runs the owner's `animation` (when the record names one), a hide, the
    // wait before the next appearance and then `next`.
    void vanishThen(const char* animationKey, std::function<void()> next);

    engine::Vec2 origin;
    bool wasFree = false;
    bool detached = false;
};
