#pragma once

#include "game/units/GVUnit.h"

// A unit class of its own: the decoy that Lena puts on the map.
// The unit factory builds it for its type keys; its behaviour beyond that
// of a plain unit is added to this class.
class LenaDummy : public GVUnit {
protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVTower* owner, int level);
    LenaDummy() = default;
};
