#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
}
class GVUITooltip;

// The tooltip of a tower's power-up and of a mercenary offer: a title and a
// text from the text key `id` (and `id` + "_DESC"), styled by the
// "tooltip_tower_skills" template of the tooltip settings.
namespace tower_skill_tooltip {

engine::ValueMap buildTooltipData(const std::string& id);

// Where the tooltip of a tower standing at `towerInMap` (a point of
// `mapLayer`) goes, in the in-stage GUI layer: 200 points to the side of
// the screen's middle that the tower is not on, 20 points up.
engine::Vec2 getTooltipPoint(const engine::Vec2& towerInMap, const engine::Node* mapLayer);

// Shows `tooltip` again at `point`, or makes it (added to the in-stage GUI
// layer at z 1) when null. Null when no tooltip can be made.
GVUITooltip* showAt(GVUITooltip* tooltip, const engine::ValueMap& record,
                    const engine::Vec2& point);

}  // namespace tower_skill_tooltip
