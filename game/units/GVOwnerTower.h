#pragma once

#include "engine/base/Vec2.h"

class GVTower;
class GVUnit;

// The tower a unit belongs to (a barracks' soldier), as its units see it:
// the range they are kept to, the point they rally at and the door they
// come back through. `GVTower` answers it; a unit reaches it through its
// owner handle (`GVUnit::getOwner`), which reads null once the tower has
// left play.
class GVOwnerTower {
public:
    // The whole tower, for the code above the units that works with it.
    virtual GVTower* asTower() = 0;
    virtual int getAttackRange() const = 0;
    virtual engine::Vec2 getRangeCenter() const = 0;
    virtual const engine::Vec2& getRallyPoint() const = 0;
    // Whether the player moves the tower's soldiers by its rally action
    // (rather than by selecting them).
    virtual bool hasRallyAction() const = 0;
    // A soldier coming back to play: it waits for the tower's door when
    // there is one.
    virtual void attachUnitToDoor(GVUnit* unit) = 0;

protected:
    ~GVOwnerTower() = default;
};
