#pragma once

#include <string>

// The pictures of the end-of-stage screens and the stage's pop-ups live in
// one sheet ("end-stage.plist"). Until asset groups preload a stage's art,
// the menus load it when it is found and not loaded yet.
namespace engine {
class Sprite;
}

namespace EndStageArt {

void loadSheet();
// A sprite of a loaded frame; an empty sprite (logged) when the frame is
// not loaded, so a menu keeps its layout without its art.
engine::Sprite* sprite(const std::string& frame);

}  // namespace EndStageArt
