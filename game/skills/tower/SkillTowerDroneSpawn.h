#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimation.h"

class GVUnit;

// "drone_spawn": fires its "proyectile" at a path point near the tower
// rather than at an enemy, so that what it carries arrives on the road.
// Enemies in range only decide when it may fire. The landing points are
// laid once, when the tower is placed, toward the paths in its reach.
class SkillTowerDroneSpawn : public GVSkillTowerSimpleAnimation {
public:
    static SkillTowerDroneSpawn* create(GVGameObject* owner, engine::ValueMap record);

    void addDecoration(float x, float y) override;
    bool canStart() override;
    void execAction() override;
    // The base filter and the unit's place after the projectile's flight
    // inside the range.
    bool isValidTarget(GVUnit* unit) override;

    const std::vector<engine::Vec2>& getLandingPoints() const { return landingPoints; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerDroneSpawn() = default;

private:
    std::vector<engine::Vec2> landingPoints;
};
