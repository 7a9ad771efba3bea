#pragma once

#include <string>

// The pictures of the end-of-stage screens and the stage's pop-ups live in
// one sheet ("end-stage.plist"), and the reveal's skeletons are made of its
// pictures. Until asset groups preload a stage's art, the menus load both
// when they are found and not loaded yet.
class GVGameObject;

namespace engine {
class Sprite;
}

namespace EndStageArt {

// The sheet, then the skeletons drawn from it.
void loadSheet();
// A sprite of a loaded frame; an empty sprite (logged) when the frame is
// not loaded, so a menu keeps its layout without its art.
engine::Sprite* sprite(const std::string& frame);
// A game object whose body is the skeleton of that key; without the
// skeleton (logged) it has no body and no animations, so the menus' steps
// still run on time.
GVGameObject* skeleton(const std::string& key);
// As `skeleton`, the object showing a sprite frame's size: the frame gives it
// its box, the skeleton draws the picture around the object's point.
GVGameObject* skeletonOnFrame(const std::string& frame, const std::string& key);
// The skeleton's own opacity, which its fades drive; the node's stays.
void setSkeletonOpacity(GVGameObject* object, float factor);

}  // namespace EndStageArt
