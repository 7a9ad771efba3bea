#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/skills/unit/GVSkillUnitAnimationMelee.h"
#include "game/skills/unit/GVSkillUnitAnimationRange.h"
#include "game/skills/unit/GVSkillUnitMoveToTargetAndInstakill.h"

class GVGameObject;

// The vanishing attack that strikes every target of its list in turn:
// beside each living target it attacks, deals damage and applies status
// effects, vanishes and goes on; after the last it comes back.
class SkillMoveToTargetAndAttack : public GVSkillUnitMoveToTargetAndInstakill {
public:
    static SkillMoveToTargetAndAttack* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;

    // The next living target of the list, or the way back after the last.
    void appearAtTarget() override;
    // After an attack: vanish and go on to the next target.
    void returnToOrigin() override;
    // After the last target: back at the start at once, or the final
    // animation where the owner stands.
    void returnAfterLastTarget();
    void strikeTarget();

    int getCursor() const { return cursor; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillMoveToTargetAndAttack() = default;

    int cursor = -1;
};

// A melee attack that, after each finished attack on a living enemy,
// triggers another skill of the same unit.
class SkillUnitAnimationMeleeCombo : public GVSkillUnitAnimationMelee {
public:
    static SkillUnitAnimationMeleeCombo* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void finish() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitAnimationMeleeCombo() = default;

    std::string comboSkillId;
};

// A ranged attack at a point on the path some nodes ahead of the unit
// instead of at a unit; it may be allowed to shoot while blocked in melee.
class SkillUnitAnimationRangeOnFloor : public GVSkillUnitAnimationRange {
public:
    static SkillUnitAnimationRangeOnFloor* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    bool findTargetsInScene() override;
    // The place on the road is drawn at random.
    bool searchDrawsRandomNumbers() const override { return true; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitAnimationRangeOnFloor() = default;

    bool castBlocked = false;
};
