#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
}  // namespace engine
namespace engine::ui {
class Scale9Sprite;
}  // namespace engine::ui

// The hero room's pictures; a frame missing from the sheets gives an empty
// node and a log line, so the room still opens.
namespace hero_room {

engine::Sprite* frame(const std::string& name);
// A nine-slice of the frame at `size` (the zero size keeps the frame's).
engine::ui::Scale9Sprite* nineSlice(const std::string& name, const engine::Rect& capInsets, const engine::Size& size);

}  // namespace hero_room
