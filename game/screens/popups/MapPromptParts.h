#pragma once

#include <string>

namespace engine {
class Node;
class Rect;
class Size;
namespace ui {
class Scale9Sprite;
}
}  // namespace engine

class GVUIMapMenu;

// What the map's small prompts are built from.
namespace map_prompt {

// A nine-slice of the sprite frame with its cap insets, `size` large; an
// empty nine-slice of that size when the frame is missing.
engine::ui::Scale9Sprite* nineSlice(const std::string& frame, const engine::Size& size, const engine::Rect& insets);
// The nine-slice panel "shop_big_container.png" of `size` with its header
// `headerWidth` wide centred at `headerY`; an empty nine-slice stands in for
// missing images.
engine::ui::Scale9Sprite* createPanel(const engine::Size& size, float headerWidth, float headerY);
// A cover for `menu` at z -1, placed at minus half its size so that it
// covers the screen around the prompt.
void addCover(GVUIMapMenu* menu);

}  // namespace map_prompt
