#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVGameObject;
class GVTarget;
class GVUnit;

// At the action moment of its cast, places effects and objects (a trap, a
// mark, an explosion) on or near its targets. Targets are chosen in a ring
// around the caster by where they will be 0.7 s later; the list may be
// topped up with units near the first target, and the objects staggered
// over the targets by a delay.
class GVSkillUnitAnimationSpawnObjectOnTarget : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationSpawnObjectOnTarget* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void execAction() override;
    void retarget() override;
    bool isValidTarget(GVUnit* unit) override;

    bool isValidRetarget(GVUnit* unit);
    void spawnEffect(const engine::ValueMap& description);
    void spawnObjectsOnTarget(GVTarget* record);
    void spawnObjectAtTarget(GVTarget* record, const engine::ValueMap& description);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationSpawnObjectOnTarget() = default;

    // Inside the `rangeKey` ellipse around `centre` and outside the
    // `minimumKey` one, by the unit's place 0.7 s ahead.
    bool isInRing(GVUnit* unit, const engine::Vec2& centre, float range, const char* minimumKey) const;
};
