#pragma once

#include "game/units/GVUnit.h"

// A unit class of its own: the roller dozer, which loses body parts and speed as its health drops.
// The unit factory builds it for its type keys; its behaviour beyond that
// of a plain unit is added to this class.
class UnitRollerDozer : public GVUnit {
public:
    // The remembered direction of the roller's walk animation; -1 makes its
    // next facing update build the walk animation afresh.
    virtual void setDirectionIndex(int32_t index) { directionIndex = index; }
    int32_t getDirectionIndex() const { return directionIndex; }

protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVTower* owner, int level);
    UnitRollerDozer() = default;

    int32_t directionIndex = 0;
};
