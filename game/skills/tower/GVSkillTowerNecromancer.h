#pragma once

#include <map>
#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"
#include "game/skills/tower/TowerSkillTimer.h"

namespace engine {
class EventCustom;
}  // namespace engine
class GVTower;
class GVTarget;
class GVUnit;

// "necromancer_tower": raises the bodies of enemies that died in the
// tower's range as units of the tower ("spawn_type", or "spawn_type_big"
// for big bodies), up to the skill's unit cap ("max_targets"). With no body
// it may call a unit up at a random path point in reach every
// "cooldown_spawner" seconds. Levels of the tower's "forward_necromancer"
// skills are handed on to the raised units.
//
// With "spawn_delay" a body is claimed at once and its unit comes later;
// claimed raises count toward the cap until their unit has come. Raised
// units that die, or leave play any other way, free their place.
class GVSkillTowerNecromancer : public GVSkill {
public:
    static GVSkillTowerNecromancer* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCooldown() override;
    bool canStart() override;
    void start() override;
    // A raisable body, not a boss, inside the tower's range.
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;

    struct ForwardedSkill {
        int level = 0;
        float cooldown = 0.0f;
    };
    using ForwardedSkills = std::map<std::string, ForwardedSkill>;

    void raiseUnit(GVTarget* record, const ForwardedSkills& forwarded);
    void raiseUnitDelayed(const ForwardedSkills& forwarded, float x, float y);
    void spawnRandomUnit();
    bool isBigUnit(GVUnit* unit) const;
    void forwardSkillLevels(GVUnit* unit, const ForwardedSkills& forwarded);

    const std::string& getSpawnType() const { return spawnType; }
    const std::string& getSpawnTypeBig() const { return spawnTypeBig; }
    int getPendingRaises() const { return pendingRaises; }
    int getUnitCap() const { return maxTargets; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerNecromancer() = default;

    GVTower* getTower() const;
    // The tower's unit count, once raised units that left play without a
    // death were dropped from its list.
    int countTowerUnits() const;
    bool isRaisedType(const std::string& name) const;

    std::string spawnType;
    std::string spawnTypeBig;
    std::map<std::string, float> forwardCooldownsLeft;
    float spawnerCooldownLeft = 0.0f;
    float spawnerCooldown = 0.0f;
    float raiseDelay = 0.0f;
    int pendingRaises = 0;
    bool canSpawnRandom = true;

private:
    void onUnitDeath(engine::EventCustom* event);
    ForwardedSkills gatherForwardedSkills() const;
    GVUnit* makeUnit(const std::string& type, int unitLevel, const engine::Vec2& at);

    GVOwnerEventListeners listeners;
    TowerSkillTimer raiseTimer;
};
