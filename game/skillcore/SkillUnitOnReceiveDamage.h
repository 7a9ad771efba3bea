#pragma once

#include "game/skillcore/GVSkill.h"

// The family of skills told of every hit their owner unit takes, with the
// hit points it cost. A member registers itself as a damage listener of its
// owner (`GVUnit::addDamageListener`); the unit calls `onReceiveDamage` after
// the hit has been taken.
class SkillUnitOnReceiveDamage : public GVSkill {
public:
    void onReceiveDamage(int /*amount*/) override {}
};
