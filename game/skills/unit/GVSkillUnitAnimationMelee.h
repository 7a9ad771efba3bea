#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// The close-combat attack of soldiers, heroes and enemies. A hit strikes the
// unit the owner fights in melee (for an owner of block type 3, the object
// of the skill's current target), or every unit of the opposing army inside
// an area in front of the owner. The hit rolls damage, lets the victim's
// dodge skill reduce it, applies modifiers, shows effects, can spawn a unit
// when the victim dies, and repeats itself as timed extra hits; the listed
// damage is shared among the hits of a cast.
class GVSkillUnitAnimationMelee : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationMelee* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillUnitAnimationMelee() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void finish() override;
    // One hit.
    void execAction() override;
    // The base filter, within the owner's melee range of its target position.
    bool isValidTarget(GVUnit* unit) override;
    void loadLevelValues() override;
    using GVSkill::onDamageReceived;
    // Heals the owner by the damage dealt when the record asks for it.
    void onDamageReceived(GVUnit* target, int damage) override;
    void applyStatsData(engine::ValueMap override) override;
    // The melee precondition of canStart; resets the hit state when true.
    virtual bool canMeleeAttack();

    GVUnit* getMeleeTarget() const;
    void spawnOnDeath(GVUnit* victim);
    void onAreaUnitHit(GVUnit* unit, int damage);
    void createDecal(const engine::ValueMap& description, float x, float y);

    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    float getHitDamageFactor() const { return damageFactor; }
    int getExtraHitIndex() const { return extraHitIndex; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationMelee() = default;

    // The melee fields, in declaration order.
    engine::ValueMap meleeSound;
    int ignoreArmorPoints = 0;
    float areaRadius = 0.0f;
    int areaMaxUnits = 0;
    engine::Vec2 areaCenterOffset;
    bool isArea = false;
    engine::Value decal;
    engine::Value hitFx;
    engine::Value modifier;
    int damageType = 0;
    // The current hit's share that lands: 1, or the victim's dodge factor.
    float damageFactor = 1.0f;
    bool hasExtraHits = false;
    int extraHitIndex = 0;
    engine::ValueVector extraHits;
    bool onIdleBlock = false;
    int damageMin = 0;
    int damageMax = 0;
    float penetration = 0.0f;

private:
    void areaHit();
    void singleHit(GVUnit* victim);
    // A resolved "hit_fx" effect at `point` in its layer.
    void placeHitFx(const engine::ValueMap& resolved, const engine::Vec2& point);
};

// A melee attack that kills its melee target outright once the target's
// health share has fallen below "life_activation".
class GVSkillUnitAnimationMeleeInstakill : public GVSkillUnitAnimationMelee {
public:
    static GVSkillUnitAnimationMeleeInstakill* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void loadLevelValues() override;
    bool canStart() override;
    bool canMeleeAttack() override;
    void execAction() override;
    void finish() override;

    float getLifeActivation() const { return lifeActivation; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationMeleeInstakill() = default;

    float lifeActivation = 0.0f;
};
