#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/objects/GVCOWithForeverAnimation.h"
#include "game/objects/GVCommonObject.h"
#include "game/uikit/GVRetainedList.h"

// A pile of rock that blocks a path ("path") until its controller explodes
// it. It registers at `init` with the first controller of the top layer that
// opens its path; a pile no controller claims never explodes. The explosion
// opens the path-finding grid around the pile at once; the visible blast
// (shake, "explode_sound", its "run" animation, then its removal) follows
// after the pile's own delay.
class COUndergroundRocks : public GVCOWithForeverAnimation {
public:
    // The block of path-finding cells opened around a pile, per side.
    static constexpr int kOpenedCells = 5;

    static COUndergroundRocks* create(engine::ValueMap record, const engine::Vec2& position,
                                      GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    // Opens the grid; with `animate` the blast follows after the delay.
    void explode(bool animate);
    void playExplosionEffects();

    float getDelayExplode() const { return delayExplode; }
    int getRocksPath() const { return rocksPath; }

protected:
    COUndergroundRocks() = default;
    friend class GVCommonObject;

private:
    void registerWithController();
    void openGrid();

    float delayExplode = 0.0f;
    int rocksPath = -1;
};

// Explodes the piles of the paths it opens ("activate_paths") once wave
// "explode_wave" has lasted "delay_to_explode" seconds of fight (or of build
// phase, with "on_base"), then after "delay_activate_paths" activates those
// paths and lets the towers take in their nodes. In a challenge all of it
// happens on its first step, silently and unseen.
class COUndergroundRocksController : public GVCommonObject {
public:
    static COUndergroundRocksController* create(engine::ValueMap record,
                                                const engine::Vec2& position, GVTarget* target,
                                                GVGameObject* source);
    ~COUndergroundRocksController() override;

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;
    void update(float dt) override;

    // Keeps the pile (retained) until the explosion.
    void addRocks(COUndergroundRocks* rocks);
    void activatePaths();

    const engine::ValueVector& getPathsToActivate() const { return pathsToActivate; }
    const std::vector<COUndergroundRocks*>& getRocks() const { return rocks.items(); }
    bool hasExploded() const { return exploded; }

protected:
    COUndergroundRocksController() { joinsUpdate = true; }
    friend class GVCommonObject;

private:
    // Every pile explodes and is let go.
    void explodeAll(bool animate);

    GVRetainedList<COUndergroundRocks> rocks;
    engine::ValueVector pathsToActivate;
    float delayToExplode = 0.0f;
    bool onBase = false;
    bool exploded = false;
};
