#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/level/GVPath.h"
#include "game/skillcore/GVSkill.h"

// Makes its owner produce units or common objects on its own, once per
// cooldown: effects on the owner at once, the spawns "action_time" later,
// at the owner's target position or on its path node ("use_node_position",
// one or two units on the two side lanes with "random_sub_path"). It never
// becomes the owner's active skill.
class GVSkillUnitPassiveSpawn : public GVSkill {
public:
    // There are two lanes to spread units over, so at most two units.
    static constexpr int kMaxLaneUnits = 2;

    static GVSkillUnitPassiveSpawn* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // With "use_node_position", only while the owner's (shifted) path place
    // is valid; the place is taken again on every check.
    bool canStart() override;
    // Restarts the cooldown, shows the effects and schedules the spawns.
    void start() override;

    void spawnUnits(const engine::ValueMap& record, const engine::Vec2& point);
    void spawnUnitAt(const engine::ValueMap& record, engine::Vec2 point,
                     const gvDataPath& location);
    void spawnObject(const engine::ValueMap& record, engine::Vec2 point);

    const gvDataPath& getSpawnLocation() const { return spawnLocation; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitPassiveSpawn() = default;

    void showEffects();
    void schedule(const engine::ValueMap& record, const engine::Vec2& point);

    float actionTime = 0.0f;
    gvDataPath spawnLocation;
};
