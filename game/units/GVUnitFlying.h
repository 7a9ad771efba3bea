#pragma once

#include "game/units/GVUnit.h"

// A unit class of its own: the units that fly (drones, bombers and the like); they keep their idle loop in the air.
// The unit factory builds it for its type keys; its behaviour beyond that
// of a plain unit is added to this class.
class GVUnitFlying : public GVUnit {
protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVTower* owner, int level);
    GVUnitFlying() = default;
};
