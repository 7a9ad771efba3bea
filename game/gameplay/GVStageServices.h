#pragma once

class GVGameplayScene;

// The skill, bullet and modifier folders reach units, the level and the
// sound engine only through installable services. A stage connects them to
// itself when it starts and takes them back when it goes, so no service
// outlives the scene it reaches.
// Main thread only.
namespace GVStageServices {

// Connects every service to `scene`: its entities layer, its units and the
// game's sound engine. Replaces the services of any other scene.
void install(GVGameplayScene* scene);
// When `scene` is the one connected, every service goes back to its
// default (skills find nothing, bullets and modifiers deal nothing).
// Nothing happens for another scene.
void uninstall(GVGameplayScene* scene);
// The scene the services reach, or null.
GVGameplayScene* getInstalledScene();

}  // namespace GVStageServices
