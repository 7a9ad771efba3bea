#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

namespace engine {
class EventCustom;
}

// Pays oil for deaths in the tower's range ("oil_on_death"): every
// "deaths_to_reward"-th counted death adds "oil_reward" to the oil counter.
class GVSKillTowerPassiveOilOnDeath : public GVSkill {
public:
    static GVSKillTowerPassiveOilOnDeath* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool isValidTarget(GVUnit* unit) override;

    int getDeathCount() const { return deathCount; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSKillTowerPassiveOilOnDeath() = default;

    void onUnitDeath(engine::EventCustom* event);

    // Fields in declaration order.
    int oilReward = 0;
    int deathsToReward = 0;
    int deathCount = 0;
    // Removed with the skill.
    GVOwnerEventListeners listeners;
};

// The partner a caravan pack needs: a skill that lets the player place a
// pack on the map. No kind of the game provides one yet.
class GVSkillTowerSpawnOnLocation : public GVSkill {
public:
    // Makes the pack's confirmation object and starts the pending player
    // action that places it with the next map tap.
    virtual void placePack(const std::string& packId, int cost);

protected:
    GVSkillTowerSpawnOnLocation() = default;
};

// Offers a caravan pack at each level-up ("spawn_pack") through the tower's
// "tower_spawn_on_location" skill; the skill's own level does not change.
class GVSkillTowerCaravanSpawnPack : public GVSkill {
public:
    static GVSkillTowerCaravanSpawnPack* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void levelUp() override;

    GVSkillTowerSpawnOnLocation* getSpawnOnLocationSkill() const { return spawnOnLocationSkill; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerCaravanSpawnPack() = default;

    GVSkillTowerSpawnOnLocation* spawnOnLocationSkill = nullptr;  // a skill of the owner
};

// Adds "oil" to the gold counter at the action moment of its animation
// ("oil_extractor"); the name is the record's, the amount goes to gold.
class GVSkillTowerOilExtractor : public GVSkillUnitAnimation {
public:
    static GVSkillTowerOilExtractor* create(GVGameObject* owner, engine::ValueMap record);

    void execAction() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerOilExtractor() = default;
};

// Spreads "fx" objects on two rings where the path passes the holding tower
// at the action moment of its animation ("radioactive_fungi"). The rings
// are computed at the first action and reused.
class GVSkillTowerRadioactiveFungi : public GVSkillUnitAnimation {
public:
    static GVSkillTowerRadioactiveFungi* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;

    void spawnFx();

    const std::vector<engine::Vec2>& getInnerFxPoints() const { return innerFxPoints; }
    const std::vector<engine::Vec2>& getOuterFxPoints() const { return outerFxPoints; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerRadioactiveFungi() = default;

    // Fields in declaration order.
    std::vector<engine::Vec2> innerFxPoints;
    std::vector<engine::Vec2> outerFxPoints;
};
