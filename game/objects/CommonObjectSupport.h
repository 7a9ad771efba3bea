#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVUnit;

// Small pieces that several common objects share.
namespace common_objects {

// Whether a list of names holds `name` (false for anything but a list).
bool listsName(const engine::Value& list, const std::string& name);

// A copy of a modifier description, one map or a list of maps, with
// `stats` written into each map as its "stats_data".
engine::Value withStats(engine::Value description, const engine::Value& stats);

// The rules an area's status effects share: the hero is left out when
// `excludeHero`, a flyer when `flying` holds false, and otherwise the unit
// counts when its hit point (with `targetHit`) or its anchor lies inside
// the ellipse of width `range` around `centre`.
struct AreaRules {
    engine::Vec2 centre;
    float range = 0.0f;
    bool targetHit = false;
    bool excludeHero = false;
    engine::Value flying;
};
bool reaches(const AreaRules& rules, GVUnit* unit);

}  // namespace common_objects

class GVCommonObject;
class GVGameObject;
namespace engine {
class FiniteTimeAction;
}

namespace common_objects {

// Makes a resolved record through the factory at `point` with no target and
// `source`, and adds it to the stage layer `layerName` names (the entities
// layer for none). A missing layer or a refused record is logged (`owner`
// names the spawner) and gives null.
GVCommonObject* placeInLayer(const engine::ValueMap& resolved, const std::string& layerName,
                             const engine::Vec2& point, GVGameObject* source, const char* owner);

// The object's animate action of `name` (not run), or null when the body
// has no such animation.
engine::FiniteTimeAction* animateOnce(GVGameObject* object, const std::string& name);
// When `data` has an "animations" map: sets the body up from it and plays
// its "run" once. Answers the length of that "run" (0 without one), or a
// negative value when there are no "animations".
float playRunOnce(GVGameObject* object, const engine::ValueMap& data);

}  // namespace common_objects
