#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class Sprite;
}
class GVTower;

// "unit_attach": each level-up adds one "unit_type" unit to the tower, up
// to "unit_max". Units appear at the "spawn_positions" (front first, then
// at the rally point), a "spawn_sprites" placeholder goes per unit, and the
// tower's units re-form around the rally point. Past the maximum a level-up
// runs the "unit_skill" event on every tower unit. When the tower's data
// holds "unit_max", the count lives in its "units_attached", shared by every
// attach skill of the tower.
class GVSkillTowerAttachUnit : public GVSkill {
public:
    static GVSkillTowerAttachUnit* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void levelUp() override;
    // The tower menu's test of an item that names this skill.
    bool isActionAvailable() override { return canAttachUnit(); }

    bool canAttachUnit();
    // An attached unit died: the count falls, so a later level-up may
    // attach again. Placeholders and positions are not given back.
    void detachUnit();
    int getAttachedCount() const { return attachedCount; }
    int getUnitMax() const { return unitMax; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerAttachUnit() = default;

private:
    GVTower* getTower() const;
    bool countIsShared() const;
    // The next creation point in the space of the stage's world container.
    engine::Vec2 takeCreationPoint(GVTower* tower);
    void addToCount(int delta);

    int attachedCount = 0;
    int unitMax = 0;
    std::vector<engine::Sprite*> attachSprites;  // children of the tower
    std::vector<engine::Vec2> attachPositions;
};
