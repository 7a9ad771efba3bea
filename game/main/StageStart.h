#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace velmora {

// The gameplay scene of stage `stage` of `world`, with what it needs loaded
// first (search paths, the stage's sprite sheet and unit animations). The
// first wave is called one second after the stage starts, standing in for
// the player's tap until the in-game interface exists. Null when the scene
// cannot be made.
engine::Scene* makeStageScene(const std::string& world, int stage);

}  // namespace velmora
