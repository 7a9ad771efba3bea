#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/uikit/GVRetainedList.h"
#include "game/objects/GVCommonObject.h"

namespace engine {
class LayerColor;
}
class GVUnit;

// A twister that runs along a path by itself. While it runs it swallows the
// units of one army that come inside its range (they vanish from play and
// stop acting), hurts the units it holds and those around it, keeps a
// global status effect on the army and darkens the screen with a tint,
// clouds and random effects. Near the end of its run it lets its captives
// go one by one; at the end it lets all of them go, plays its end animation
// and removes itself. Removed any other way (the stage's teardown too), it
// still lets its captives go: none stays hidden and out of play.
//
// It runs either for a number of nodes ("max_nodes") or, with "duration",
// for a time. A positive "sign" walks toward lower node indices.
class COTwister : public GVCommonObject {
public:
    // Seconds between two single releases.
    static constexpr float kReleaseInterval = 0.2f;
    // Nodes advanced per arrival for a sign of 1.
    static constexpr int kNodesPerSign = 5;

    static COTwister* create(engine::ValueMap record, const engine::Vec2& position,
                             GVTarget* target, GVGameObject* source);
    ~COTwister() override;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;
    // Reads the run's length and its most captives from "stats_data".
    void configure(const engine::ValueMap& data) override;
    void forgetObject(GVGameObject* object) override;
    void cleanup() override;

    void playInitAnimation();
    void startLoop();
    // One step of the run; false when the run is over.
    bool advance(float dt);
    bool tryEatUnit(GVUnit* unit);
    void eatUnitsInRange();
    void releaseUnit(GVUnit* unit);
    void damageTick(float dt);
    void damageEatenUnit(GVUnit* unit);
    bool damageUnitInArea(GVUnit* unit);
    void globalModifierTick(float dt);
    bool applyGlobalModifier(GVUnit* unit);
    void screenEffectsTick(float dt);
    void finish();
    void onEndAnimationDone();

    int getPath() const { return path; }
    int getLane() const { return lane; }
    int getNode() const { return node; }
    int getNodesTravelled() const { return nodesTravelled; }
    bool isWaiting() const { return waiting; }
    bool hasEnded() const { return ended; }
    int getEatenCount() const { return eatenCount; }
    const std::vector<GVUnit*>& getEatenUnits() const { return eatenUnits.items(); }
    engine::LayerColor* getTopLayer() const { return topLayer; }

protected:
    COTwister() { joinsUpdate = true; }
    friend class GVCommonObject;

private:
    void releaseStep(float dt);
    // Drops a held unit from the list (its reference goes); false when it
    // was not held.
    bool dropHeld(GVUnit* unit);
    void fadeTopLayerOut();
    void createTopLayer(float opacity);
    void spawnScreenEffect(const engine::ValueMap& description, bool high);

    int path = -1;
    int lane = -1;
    int node = -1;
    int nodeStep = 0;
    float speed = 0.0f;
    engine::Vec2 velocity;
    int range = 0;
    int armyToEat = 3;
    int nodesTravelled = 0;
    int maxNodes = 0;
    int releaseNodes = 0;
    bool pathEnded = false;
    float duration = 0.0f;
    float elapsed = 0.0f;
    float releaseTime = 0.0f;
    float releaseTimer = 0.0f;
    int maxTargets = 0;
    int eatenCount = 0;
    int damage = 0;
    int damageEaten = 0;
    float damageArea = 0.0f;
    int damageType = 0;
    float tickTime = 0.3f;
    float tickTimer = 0.0f;
    float globalTimer = 0.0f;
    // Retained as well as held by the top layer, so that a stage without a
    // top layer does not lose it.
    engine::LayerColor* topLayer = nullptr;
    float screenEffectsTime = 1.367f;
    float screenEffectsTimer = 0.0f;
    float screenEffectsDelayMin = 0.0f;
    float screenEffectsDelay = 1.2f;
    float screenEffectsInterval = 0.0f;
    float screenEffectsSpawnTimer = 0.0f;
    bool waiting = true;
    bool ended = false;
    GVRetainedList<GVUnit> eatenUnits;
};
