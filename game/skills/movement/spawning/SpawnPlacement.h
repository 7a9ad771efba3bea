#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVGameObject;

// What the skills that bring others into the stage share.
namespace spawn_placement {

// Effect objects (one description or a list of them), resolved at `level`:
// one with an "attach_point" rides that point of the holder's skeletal
// body; one with a "layer" goes to that layer at `layerPoint`; any other is
// placed on `holder` at its "position" and z order "z". The holder is the
// objects' source unless `holderIsSource` is false.
void placeEffects(GVGameObject* holder, const engine::Value& effects, int level,
                  const engine::Vec2& layerPoint, bool holderIsSource = true);
// The same, with a single description placed as a list's entry is: on the
// holder unless it names a layer or an attach point.
void placeEachEffect(GVGameObject* holder, const engine::Value& effects, int level,
                     const engine::Vec2& layerPoint, bool holderIsSource = true);

}  // namespace spawn_placement
