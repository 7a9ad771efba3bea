#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVGameObject;
class GVTarget;

// Objects and descriptions that the tower shots put on the stage.
namespace tower_shot_effects {

// Writes `items` as "stats_data" into a description map, or into each map
// of a list of descriptions, so that the made thing computes its own level
// values. Other values are left alone.
void insertStatsItems(engine::Value& description, const engine::Value& items);

// The scene's scattered placement: `description` resolved at `level` and
// made once at every point, each moved by -5, 0 or 5 in x and in y at
// random, on the layer its "layer" names ("entities" when absent).
void createObjectsAt(const engine::Value& description, const std::vector<engine::Vec2>& points,
                     int level);

// A common object of the resolved `definition`, following `target`, at
// `point` on the layer its "layer" names ("entities" when absent), with the
// stage's colour grading. Null (logged) when it cannot be made or placed.
GVGameObject* placeObject(const engine::ValueMap& definition, GVTarget* target,
                          GVGameObject* source, const engine::Vec2& point);

}  // namespace tower_shot_effects
