#pragma once

#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "game/gameplay/GVWeak.h"

class GVGameObject;

// The layer that holds a stage's units, towers and objects and runs the
// world's own step (wave list, path controllers, cooldowns). Only what the
// scene's frame needs lives here so far: the enemy lists, the objects that
// wait for the last enemy, and the per-frame depth sort.
class GVLayerEntities : public engine::Layer {
public:
    static GVLayerEntities* create();

    // The world step, once per fixed step.
    virtual void step(float dt);
    // Depth-sorts the layer's children: lower on the screen (smaller y less
    // height) is drawn later.
    virtual void lateUpdate(float dt);

    // True while an enemy is left; when none is, the objects waiting for
    // "on_no_more_enemies" run it once, and the answer stays true until
    // they have gone.
    virtual bool hasEnemiesLeft();

    void addEnemy(GVGameObject* unit);
    void removeEnemy(GVGameObject* unit);
    // `object` runs `event` when the level raises it.
    void addEventListener(const std::string& event, GVGameObject* object);
    // Drops `object` from every event list.
    void removeEventListener(GVGameObject* object);

protected:
    GVLayerEntities() = default;

private:
    struct Listener {
        std::string event;
        GVWeak<GVGameObject> object;
    };
    void dropGoneEntries();

    std::vector<GVWeak<GVGameObject>> enemies_;
    std::vector<Listener> listeners_;
    bool noMoreEnemiesRun_ = false;
};
