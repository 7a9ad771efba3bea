#pragma once

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVBullet;
class GVUnit;

// The rubble thing's revive ("rubble_thing_revive"): a death the unit may
// survive turns it into petrified rubble with "petrified_health", immune to
// stun; after the waiting loop it stands up again at its full health. A
// death is final when the owner is already dying, walks inside its path's
// safe margins, has used up "deaths_counts", or holds one of the states of
// "custom_fills". A recycler consuming the rubble keeps it down.
class SkillRubbleThingUndead : public GVSkillUnitAnimation {
public:
    static SkillRubbleThingUndead* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void finish() override;
    void cancelActiveCustom() override;
    bool onDeath(bool flag) override;
    void finishLoop(std::string endName) override;

    // A consume that was interrupted: the petrified wait starts over.
    void resumeRevive();

    int getDeathsCount() const { return deathsCount; }
    int getPetrifiedHealth() const { return petrifiedHealth; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillRubbleThingUndead() = default;

    GVUnit* ownerAsUnit() const;
    bool isDeathFinal(GVUnit* unit);
    void petrify(GVUnit* unit);
    // The unit's own maximum health at its level, back in force.
    void restoreMaxHealth(GVUnit* unit, bool refill);
    // Skills on, stun allowed, targetable and hurtable again.
    void wakeUp(GVUnit* unit);

    int petrifiedHealth = 0;
    int deathsCount = 0;
};

// The recycler's consume ("recycler_consume"): walks up to petrified
// rubble, links to it with a ray and consumes it. A completed consume
// applies "modifiers" to the rubble and triggers the recycler's "spawner";
// any interruption frees the rubble, whose waiting loop starts over.
class SkillUnitConsume : public GVSkillUnitAnimation {
public:
    static SkillUnitConsume* create(GVGameObject* owner, engine::ValueMap record);
    ~SkillUnitConsume() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    bool canStart() override;
    void start() override;
    void finish() override;
    bool isValidTarget(GVUnit* unit) override;
    void cancelActiveCustom() override;
    bool onBlocked() override;
    bool forceCancel() override;
    void finishLoop(std::string endName) override;

    void createRay();

    GVBullet* getConsumeRay() const { return consumeRay; }
    bool isConsumeCompleted() const { return consumeCompleted; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitConsume() = default;

    GVUnit* targetUnit() const;
    void stopRay();
    // Every way a consume is broken off ends here.
    void releaseTarget();

    engine::ValueMap consumeSound;
    GVBullet* consumeRay = nullptr;  // retained while the consume runs
    GVWeak<GVGameObject> rubble;  // the unit whose revive this consume holds back
    bool consumeCompleted = true;
};
