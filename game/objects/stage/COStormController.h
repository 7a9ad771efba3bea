#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"
#include "game/uikit/GVRetainedList.h"

class GVTower;
class GVUnit;

// The base of the stage's weather controllers: an invisible object that,
// during wave fights, alternates between a calm of random length and a storm
// of fixed length. A storm applies status effects to the units of both
// armies and to the player's towers at a fixed tick, lays storm objects over
// the whole stage, and now and then creates one more object where the
// subclass chooses. Between waves and in the storm-free waves a running
// storm ends at once and the calm does not count down.
class COStormController : public GVCommonObject {
public:
    ~COStormController() override;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;

    virtual void startStorm();
    // Where the next single storm object goes; the zero point means none.
    virtual engine::Vec2 getStormObjectPosition();
    virtual void spawnStormObject();
    virtual bool isValidUnitTarget(GVUnit* unit);
    virtual void endStorm();

    void applyModifiersToUnits();
    void applyModifiersToTowers();
    bool isValidTowerTarget(GVTower* tower);
    // Copies of each record over a grid of cells that covers the stage; with
    // `keep` the copies are the running storm's objects.
    void tileObjects(const engine::ValueVector& records, bool keep);

    bool isStormActive() const { return stormActive; }
    float getCooldownTimer() const { return cooldownTimer; }
    float getObjectTimer() const { return objectTimer; }
    const std::vector<GVCommonObject*>& getStormObjects() const { return stormObjects.items(); }

protected:
    COStormController() { joinsUpdate = true; }

    // The densest group of the units that pass `isValidUnitTarget`, and the
    // node count of lane 0 of its path; false when no unit stands on a path
    // the stage has.
    struct BusiestPlace {
        int path = -1;
        int node = -1;
        int nodeCount = 0;
    };
    bool findBusiestPathNode(BusiestPlace& place);
    friend class GVCommonObject;

    float cooldownMin = 0.0f;
    float cooldownMax = 0.0f;
    float cooldownTimer = 2147483648.0f;
    float duration = 0.0f;
    float durationLeft = 0.0f;
    float modifierTimer = 0.0f;
    float modifiersTick = 0.0f;
    float objectTimer = 0.0f;
    float objectCooldown = 0.0f;
    bool stormActive = false;
    GVRetainedList<GVCommonObject> stormObjects;
    std::vector<int> wavesOff;

private:
    bool isSuspended() const;
};
