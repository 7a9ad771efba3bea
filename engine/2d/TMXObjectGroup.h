#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {

// A named group of map objects. Each object is a value holding a value map
// with its "name", "type", "gid", "id", "properties", "x", "y", "width",
// "height" and "rotation" (in points, y upward), its own properties, and
// "points" or "polylinePoints" for polygons and polylines.
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;

    std::string name;
    Vec2 positionOffset;  // in pixels
    ValueMap properties;
    ValueVector objects;
};

}  // namespace engine
