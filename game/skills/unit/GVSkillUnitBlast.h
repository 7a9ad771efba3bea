#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

class GVGameObject;

// The blast of a unit that blows itself up, shared by the exploding skills:
// area damage around the unit and the effect object it leaves.
namespace unit_blast {

// Damage between the bounds, of the record's "damage_type", to every unit
// of `army` inside the ellipse "range_damage" wide around `centre`; flying
// units are measured at their hit position.
void damageAround(const engine::ValueMap& record, int army, int damageMin, int damageMax,
                  const engine::Vec2& centre);
// The record's "fx" common object at `point`, in the layer its "layer"
// names; a name no layer has is reported and places nothing.
void placeEffect(const engine::ValueMap& record, const engine::Vec2& point);
// The damage bounds at `level`: both from "damage" when present, else from
// "damage_min" and "damage_max".
void readDamageBounds(const engine::ValueMap& record, int level, int& damageMin, int& damageMax);

// A fixed time drawn between "fixed_time_min" and "fixed_time_max" (an
// absent maximum reads 0).
float readFixedTime(const engine::ValueMap& record);

}  // namespace unit_blast
