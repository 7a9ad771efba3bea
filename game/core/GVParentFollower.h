#pragma once

#include "engine/base/Vec2.h"

// A pet's link to the skill that keeps it (the object's follow-parent
// skill), as the pet sees it: a pet stands in for its parent owner when
// asked where it is.
class GVParentFollower {
public:
    virtual ~GVParentFollower() = default;
    // The target position the pet reports.
    virtual engine::Vec2 getFloorPosition() const = 0;
};
