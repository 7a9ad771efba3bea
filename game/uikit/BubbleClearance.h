#pragma once

#include <vector>

#include "engine/base/Geometry.h"

class GVUITooltip;

namespace engine {
class Node;
}

// Where a lesson's bubble may stand: inside the window and off what it must
// leave in sight (its own target, the counters, a tower just built). Each
// lesson puts its bubble at its own point first; this moves it as little as
// it can from there and aims its arrow at the target again.
namespace bubble_clearance {

// The half side of the square kept clear round a bubble's target point.
inline constexpr float kTargetReach = 10.0f;
// How far a bubble keeps from the window's edges and from what it clears.
inline constexpr float kMargin = 6.0f;

// The least move of `box` that leaves it inside `window` (less the margin)
// and off every rect of `keepClear` (by the margin). When no move clears
// them all, the move that keeps it inside the window; a box wider or taller
// than the window keeps its left or lower edge inside.
engine::Vec2 shiftFor(const engine::Rect& box, const engine::Rect& window,
                      const std::vector<engine::Rect>& keepClear);

// The square kept clear round a target point.
engine::Rect around(const engine::Vec2& point, float reach = kTargetReach);
// A node's bounding box in `space`'s coordinates; empty for a node without
// a parent.
engine::Rect boundsIn(engine::Node* node, engine::Node* space);
// The window's visible rect in `space`'s coordinates.
engine::Rect windowIn(engine::Node* space);
// The bubble's box in its parent's coordinates, at its resting scale (its
// pop-in only swells it for a moment). Empty without a box.
engine::Rect boxOf(const GVUITooltip* tip);

// Moves a placed bubble inside its parent's view of the window and off
// `keepClear` and its target, its arrow aimed at `target` again. Nothing for
// a bubble without a parent or a box.
void keepClear(GVUITooltip* tip, const engine::Vec2& target, std::vector<engine::Rect> keepClear = {});

}  // namespace bubble_clearance
