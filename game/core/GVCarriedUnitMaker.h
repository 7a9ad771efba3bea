#pragma once

#include <string>

#include "engine/base/Vec2.h"

class GVGameObject;

// How a carrier in this folder makes the units it carries. The units
// (game/units) sit above the game objects, in a library of their own, so
// they install the two calls below when their factory's file is linked; a
// program without units (the front-end screens) makes none.

// A level-1 unit of `type` for `army`, with no owning tower, no gems and
// walk direction 0, at `position` in its carrier's body space; null (logged
// by the factory) for an unknown type. Autoreleased.
GVGameObject* makeCarriedUnit(const std::string& type, int army, const engine::Vec2& position);
// Hangs a carried unit on its holder's body at `attachPoint` (empty: the
// body itself).
void hangCarriedUnit(GVGameObject* unit, const std::string& attachPoint);

using GVCarriedUnitMake = GVGameObject* (*)(const std::string& type, int army,
                                            const engine::Vec2& position);
using GVCarriedUnitHang = void (*)(GVGameObject* unit, const std::string& attachPoint);
void installCarriedUnitMakers(GVCarriedUnitMake make, GVCarriedUnitHang hang);
