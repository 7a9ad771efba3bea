#pragma once

#include "engine/base/Value.h"
#include "game/level/GVPath.h"
#include "game/skills/tower/SkillTowerSpawnOnPath.h"

class GVUnit;

// "magnetron_attraction": with a target in reach, picks a point on the
// target's path (lane 0) by "node_interpolation_value", marks with
// "modifier" the enemies near that point or near the target ("max_units"
// at most, 0: all), and at "action_time" into "animation_start" drops the
// "object" stone there, hands it the marked enemies, fires "proyectile"
// at the point and, 2 s later, sets off "explosion" there.
class SkillTowerMagnetronAttraction : public SkillTowerSpawnOnPath {
public:
    static SkillTowerMagnetronAttraction* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    bool isValidTarget(GVUnit* unit) override;
    void start() override;
    void execAction() override;
    void spawn(gvDataPath& place) override;

    const gvDataPath& getAttractionPathPosition() const { return attractionPathPosition; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTowerMagnetronAttraction() = default;

private:
    bool markUnit(GVUnit* unit);
    bool qualifies(GVUnit* unit);

    gvDataPath attractionPathPosition;
};
