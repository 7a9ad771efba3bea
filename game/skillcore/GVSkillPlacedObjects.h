#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVGameObject;

// Common objects that skills drop on the stage: built by the common-object
// registry and added to the stage layer their record names ("layer"; the
// entities layer when it names none).
namespace skill_objects {

// One object from a record; null when the record is not a map, the object
// cannot be built or there is no stage to put it in.
GVGameObject* place(const engine::Value& record, const engine::Vec2& point);

}  // namespace skill_objects
