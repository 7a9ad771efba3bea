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
