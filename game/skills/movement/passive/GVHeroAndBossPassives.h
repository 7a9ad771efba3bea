#pragma once

#include <string>

#include "engine/base/Value.h"
#include "game/skillcore/GVOwnerEventListeners.h"
#include "game/skillcore/GVSkill.h"

namespace engine {
class EventCustom;
}

// Passives written for one boss each.

// Brella paces herself behind the companion boss she summoned: she waits
// until it is "initial_nodes_distance_wait" nodes ahead, slows down as it
// comes within "speed_loss_nodes_start" nodes and stops at
// "minimum_nodes_to_dreadfur"; alone, she eases back to her own speed.
class SkillBrellaPassiveMovement : public GVSkill {
public:
    // The share of the gap to the base factor regained on each start.
    static constexpr float kRecovery = 0.07f;

    static SkillBrellaPassiveMovement* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillBrellaPassiveMovement() = default;

    int minimumNodes = 0;
    int slowDownStart = 0;
    int initialWait = 0;
    float baseSpeedFactor = 1.0f;
    bool started = false;
    bool waiting = false;
};

// Titanycht stands still from the creation of a clone until "time_wait"
// has passed, then eases back to its own speed.
class SkillTitanychtMovementClone : public GVSkill {
public:
    static SkillTitanychtMovementClone* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override;
    void onNewCloneSpawned();
    bool isWaiting() const { return waiting; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillTitanychtMovementClone() = default;

    float baseSpeedFactor = 1.0f;
    bool waiting = false;
    float waitTime = 0.0f;
};

// One of the two underground bosses: when it dies after its partner,
// "quest_defeat_underground_bosses" is announced.
class SkillUndergroundBossesOnDeathAchievement : public GVSkill {
public:
    static SkillUndergroundBossesOnDeathAchievement* create(GVGameObject* owner,
                                                            engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool onDeath(bool flag) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUndergroundBossesOnDeathAchievement() = default;

    void onUnitDeath(engine::EventCustom* event);

    bool partnerAlive = true;
    std::string ownerName;
    GVOwnerEventListeners listeners;
};
