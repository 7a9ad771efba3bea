#pragma once

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkill.h"
#include "game/units/GVRespawner.h"

// Keeps a dead hero or soldier in the stage, waits its respawn time and
// brings it back where it fell, through its tower's door, or not at all when
// its whole squad has fallen. The skill ticks while its dead owner's skills
// are off.
class GVSkillUnitRespawn : public GVSkill, public GVRespawner {
public:
    static GVSkillUnitRespawn* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitRespawn() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;
    bool canStart() override;
    // Starts the countdown.
    void start() override;
    // Skips the countdown and its effects: respawns at once.
    bool manualTrigger() override;
    // Never vetoes the death.
    bool onDeath(bool withAnimation) override;
    engine::ValueMap getStatsInfo() override;

    virtual void respawn();
    // The last step, after the respawn animation or walk.
    virtual void finishRespawn();
    virtual void onOwnerDeath() {}
    // The countdown starts at once (or a fallen squad's rule removes the
    // body) instead of on the next step.
    void onDeathFinished() override;

    float getTime() const { return time; }
    bool isPending() const { return pending; }
    float getCountdown() const { return countdown; }
    bool isEnabled() const { return enabled; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitRespawn() = default;

    GVUnit* getOwnerAsUnit() const;
    // Whether the owner is the stage's hero: the unit of the equipped hero
    // card (or the unit the stage made its hero).
    bool isStageHero() const;
    // In a squad (the squad rules not skipped).
    bool inSquad() const;
    // In a squad whose units are all dead (the squad rules not skipped).
    bool squadHasFallen() const;

    bool pending = false;
    float time = 0.0f;
    float countdown = 0.0f;
    int respawnCount = 0;
    bool forcePreSpawn = false;
    engine::ValueMap respawnSound;
    bool enabled = true;
};

// The respawn that leaves a partner unit in the owner's place while the owner
// is away: the owner's body fades, the partner stands in for the respawn
// time, then a walker leaves the owner's tower for the partner, and when it
// arrives the owner comes back in the partner's place.
class GVSkillUnitRespawnToPartner : public GVSkillUnitRespawn {
public:
    static GVSkillUnitRespawnToPartner* create(GVGameObject* owner, engine::ValueMap record);

    void start() override;
    void removeTarget(GVGameObject* object) override;
    void respawn() override;
    void finishRespawn() override;
    virtual void spawnWalker();
    virtual void onWalkerArrived();
    void leaveBody();
    void spawnPartner();

    GVUnit* getPartnerUnit() const;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitRespawnToPartner() = default;

    GVWeak<GVGameObject> partner;  // a unit
};
