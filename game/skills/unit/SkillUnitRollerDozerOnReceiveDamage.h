#pragma once

#include <cstdint>

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/SkillUnitOnReceiveDamage.h"
#include "game/units/UnitRollerDozer.h"

// Counts the damage the roller dozer takes in its current level and drops it
// a level when that reaches the level's health; damage beyond the threshold
// is not carried into the next level. Its record's "speed_levels" (a number
// or a list by level) gives the speed after each level-down.
class SkillUnitRollerDozerOnReceiveDamage : public SkillUnitOnReceiveDamage {
public:
    static SkillUnitRollerDozerOnReceiveDamage* create(GVGameObject* owner,
                                                       engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void onReceiveDamage(int amount) override;

    int getThreshold() const { return threshold; }
    int getAccumulated() const { return accumulated; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitRollerDozerOnReceiveDamage() = default;

    GVWeak<UnitRollerDozer> dozer;
    int32_t threshold = 0;
    int32_t accumulated = 0;
};
