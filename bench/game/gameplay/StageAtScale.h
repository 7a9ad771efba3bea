#pragma once

// The sample stage (testland 1) in a late wave at scale, through the game's
// own paths: towers are pre-built on extra holders along the road by the
// level's holder loader (archers and barracks in turn, the barracks'
// soldiers out at rally points on the road), enemies are spawned by the
// layer's spawner onto the path, and arrows are fired by the bullet factory
// from the archer towers at living enemies. `keepUp`, called between steps,
// tops enemies and arrows back up to their counts as they die and land.
// Nothing here draws; the caller runs the Director headless with the
// sample bundle on the file search paths.

#include <cstdint>
#include <vector>

class GVGameplayScene;
class GVLayerEntities;
class GVTower;
class GVUnit;

namespace stage_scale {

struct Scale {
    int enemies = 500;
    int towers = 40;
    int bullets = 300;
};

class StageAtScale {
public:
    StageAtScale() = default;
    ~StageAtScale();
    StageAtScale(const StageAtScale&) = delete;
    StageAtScale& operator=(const StageAtScale&) = delete;

    // Seeds the game's random source, makes the stage the running scene and
    // fills it; false when the stage did not load.
    bool start(const Scale& scale, uint32_t seed);
    // One frame's update without the drawing: one fixed step of the
    // simulation (two once in a thousand calls) and the engine's actions
    // (death animations, the fading of bodies and decals, effects' ends).
    void step();
    void keepUp();
    // The stage leaves the Director; later calls do nothing.
    void stop();

    GVGameplayScene* getScene() const { return scene_; }
    int countEnemies() const;
    int countSoldiers() const;
    int countBullets() const;
    int countTowers() const { return static_cast<int>(towers_.size()); }
    // Every node under the stage's world (tile map, background, decals,
    // entities, top layer and the in-game interface), the stage's layers
    // included: what a leak of left-behind objects makes grow.
    int countStageNodes() const;
    // The scene's list of registered game objects.
    int countGameObjects() const;
    // Every unit's position and health, in list order, hashed.
    uint64_t digest() const;

private:
    void buildTowers();
    void spawnEnemies(int count);
    void fireArrows(int count);

    Scale scale_;
    GVGameplayScene* scene_ = nullptr;
    GVLayerEntities* layer_ = nullptr;
    std::vector<GVTower*> towers_;  // retained
    int spawned_ = 0;
    int fired_ = 0;
};

}  // namespace stage_scale
