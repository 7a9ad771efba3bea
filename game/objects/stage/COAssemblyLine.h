#pragma once

#include <string>

#include "game/core/GVWeak.h"
#include "game/objects/GVCOTouch.h"

// A factory line that announces a spawn of enemies: the level's wave-tied
// spawner starts it (`activate`), the line lights up, and "wait" seconds
// later the spawner sends its units out of it. A tap in the window that
// opens one second after the start and closes when the wait runs out
// cancels that spawn: the line plays "cancel" and goes dark. Otherwise it
// plays its spawning animations, shows "spawn_fx" at each unit that leaves
// and goes dark after the last one. A tutorial hand may point at it.
class COAssemblyLine : public GVCOTouch {
public:
    static COAssemblyLine* create(engine::ValueMap record, const engine::Vec2& position,
                                  GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    // Starts the line; answers how long the spawner waits before it sends
    // units ("wait" plus a third of a second). The entry's configuration is
    // not read.
    float activate(engine::ValueMap config) override;
    // The disarm.
    void onTouch() override;
    void onSpawnerEvent(const std::string& name) override;

    // Stops what `object` plays and runs `first` once, then `second` for ever.
    static void runFirstAnimationThenRepeat(GVGameObject* object, const std::string& first,
                                            const std::string& second);

    GVGameObject* getTutorialHand() const { return tutorialHand.get(); }
    GVGameObject* getFactoryLights() const { return factoryLights.get(); }
    GVGameObject* getSpawnFx() const { return spawnFx.get(); }

protected:
    COAssemblyLine() = default;
    friend class GVCommonObject;

private:
    void createSpawnFx(const engine::ValueMap& record);
    void startAssembly();
    void showTutorialHand();
    void enableTouch() { touchEnabled = true; }
    void startSpawning();
    void stopSpawning();

    GVWeak<GVGameObject> tutorialHand;   // a child of the line
    GVWeak<GVGameObject> factoryLights;  // in the entities layer
    GVWeak<GVGameObject> spawnFx;        // in the layer "spawn_fx" names
};
