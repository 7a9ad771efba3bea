#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/objects/GVCommonObject.h"

class GVUnit;

// Makes a number of projectiles or effects fall one after another onto
// destinations it picks itself: on a ring around its position
// ("destination_type" 0), on enemies or along the path near the previous
// impact (1), or on the densest crowd of enemies (any other value). It
// leaves the stage once its last drop has fallen; what it dropped lives on.
class GVCOWithRainController : public GVCommonObject {
public:
    static GVCOWithRainController* create(engine::ValueMap record, const engine::Vec2& position,
                                          GVTarget* target, GVGameObject* source);

    // "max_effects" and "width" at the object's level, the stats data's
    // first.
    void configure(const engine::ValueMap& record) override;
    bool init(engine::ValueMap record, engine::Vec2 position, GVTarget* target,
              GVGameObject* source) override;

    // Picks the next destination and drops there; a repeat drops once more
    // at the same point after `repeatDelay`.
    virtual void dropOne(bool repeat, float repeatDelay);
    virtual void dropAt(engine::Vec2 point);

    void startRain();
    engine::Vec2 getDropPosition();
    engine::Vec2 findDestinationOnEnemies();
    engine::Vec2 findDestinationOnCrowd();
    bool isValidDropTarget(GVUnit* unit) const;
    bool isCrowdMember(GVUnit* unit, const engine::Vec2& point) const;
    engine::Vec2 getOrigin(const engine::Vec2& point);

    int getPendingDrops() const { return pendingDrops; }
    const engine::Vec2& getLastDestination() const { return lastDestination; }
    float getWidth() const { return width; }

protected:
    GVCOWithRainController() = default;
    friend class GVCommonObject;

    // The drop's point target, aimed at the army the rain falls on.
    GVTarget* makeDropTarget(const engine::Vec2& point) const;
    // Draws a "random_scale" (1 without one) and writes it into the
    // projectile's hit, decal and particle records.
    float applyRandomScale(engine::ValueMap& projectile) const;
    // The bullet of one projectile drop, fired by `shooter` and added to
    // the top layer.
    void fireProjectile(const engine::ValueMap& projectile, const engine::Vec2& point,
                        GVGameObject* shooter, float scale);
    void dropEffect(const engine::Vec2& point);
    // The army the drops fall on when the object's target names none.
    int opposingArmy() const;

    int destinationType = 0;
    float width = 0.0f;
    float maxDistanceOnPath = 0.0f;
    int nextAngle = 0;
    bool firstDrop = true;
    engine::Vec2 lastDestination;
    int pendingDrops = 0;
    bool crowdsTarget = false;
    int minTargets = 0;
    int crowdRange = 0;
    std::vector<engine::Vec2> usedDestinations;
    int rangeBetweenShoots = 0;
    bool crowdRandom = false;
    engine::ValueVector damageMultipliers;

private:
    void layShadow();
    void applyStatsDamage();
    engine::Vec2 randomPathPoint() const;
};
