#pragma once

#include "engine/base/Value.h"
#include "game/level/GVPath.h"
#include "game/objects/GVCOWithAnimation.h"

// An animated effect that also rains a row of projectiles onto the path
// around its target: "quantity" strikes spaced "nodes" path nodes apart,
// each fired after a short random delay from the object's own position.
// The object's stats may replace the projectiles' damage.
class GVCOCluster : public GVCOWithAnimation {
public:
    static GVCOCluster* create(engine::ValueMap record, const engine::Vec2& position,
                               GVTarget* target, GVGameObject* source);

    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    void scheduleStrikes();
    // Fires strike number `index` from the object at `node` of the place's
    // path and lane.
    void strike(const gvDataPath& place, int node, int index);

protected:
    GVCOCluster() = default;
    friend class GVCommonObject;

private:
    const engine::ValueMap& clusterSettings() const;
    engine::Vec2 strikeOrigin(int index) const;
    engine::ValueMap projectileRecord() const;

    int quantity = 0;
    int nodes = 0;
    engine::ValueMap proyectile;
    float delayMin = 0.0f;
    float delayMax = 0.25f;
    bool useOnlyPosition = false;
    bool inverse = false;
    bool passDataPath = false;
};

// A marker on the stage that plays like any animated effect; it has a key
// of its own so that levels and skills can name it.
class GVCODefensePoint : public GVCOWithAnimation {
public:
    static GVCODefensePoint* create(engine::ValueMap record, const engine::Vec2& position,
                                    GVTarget* target, GVGameObject* source);

protected:
    GVCODefensePoint() = default;
    friend class GVCommonObject;
};
