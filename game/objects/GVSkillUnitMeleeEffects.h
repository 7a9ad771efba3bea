#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVGameObject;

// Effect objects that the close-combat, area, death and respawn skills put
// on the stage: common objects made from their descriptions, placed in a
// scene layer.
namespace melee_effects {

// The description resolved at `level` (its "type" merged over the settings
// definition of that type).
engine::ValueMap resolve(const engine::Value& description, int level);
// A common object of the (already resolved) definition at `point`, added to
// the layer its "layer" names ("entities" when absent); null when it cannot
// be made or the stage has no such layer.
GVGameObject* place(const engine::ValueMap& definition, const engine::Vec2& point);
// As `place`, into the decals layer.
GVGameObject* placeDecal(const engine::ValueMap& definition, const engine::Vec2& point);
// The stage's colour grading on the object (nothing without a look-up).
void applyColorGrading(GVGameObject* object);
// One description or a list of them, each resolved at `level` and placed
// at `point` plus its "center_offset" (x negated when `flipped`); mirrored
// when flipped and its "flip_fx" is set.
void spawnFromValue(const engine::Value& value, int level, bool flipped, const engine::Vec2& point);
// With probability `chance` (a random unit draw below it) places the
// definition at `point` on the stage's top layer.
void spawnWithChance(const engine::ValueMap& definition, const engine::Vec2& point, float chance);
// A record's "x" and "y" as a point; (0, 0) for a value that is no map.
engine::Vec2 pointOf(const engine::Value& value);

}  // namespace melee_effects
