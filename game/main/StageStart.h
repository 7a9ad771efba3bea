#pragma once

#include <string>

class GVGameplayScene;
namespace engine {
class Scene;
}

namespace velmora {

// The gameplay scene of stage `stage` of `world`, with what it needs loaded
// first (search paths, the stage's sprite sheet and unit animations). The
// first wave is called one second after the stage starts, standing in for
// the player's tap until the in-game interface exists. Null when the scene
// cannot be made. `endStage` "lose" takes every life and "win" wins the
// stage half a second after that call; anything else leaves play alone.
engine::Scene* makeStageScene(const std::string& world, int stage,
                              const std::string& endStage = "");

// True when the running scene is a stage that could not be loaded (its map
// or level files are missing or damaged).
bool runningStageFailedToLoad();

// Ends `scene` 1.5 s after it starts: "lose" takes every life, "win" wins
// it; anything else leaves play alone.
void scheduleStageEnd(GVGameplayScene* scene, const std::string& endStage);

// The same, counted from the moment the stage plays (after its comic or
// opening dialogue), for stages started from the map.
void scheduleStageEndOncePlaying(GVGameplayScene* scene, const std::string& endStage);

// Makes `slot` the current save slot and loads it, as choosing it on the
// title screen does; an empty slot starts a new game there.
void loadSaveSlot(int slot);

}  // namespace velmora
