#pragma once

#include <functional>
#include <memory>

#include "game/skillcore/GVSkill.h"
#include "game/units/GVUnitShield.h"

class GVGameObject;
class GVHealthBar;
class GVOwnerEventListeners;

// A unit's shield: a pool of points spent before the unit's health, a bar
// drawn just above the health bar, an optional effect on the unit, what
// happens when it breaks and, with "tired_time", a tired phase after which
// the pool refills. The skill is passive (type 2): the tick never starts it;
// only a break starts its tired phase.
class GVSkillShield : public GVSkill, public GVUnitShield {
public:
    // Raise states; only `Raised` counts as raised.
    enum RaiseState : int { Ready = 0, Raised = 1, Lowered = 2, WalkInitial = 3 };

    static GVSkillShield* create(GVGameObject* owner, engine::ValueMap record);
    ~GVSkillShield() override;

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void update(float dt) override;
    void loadLevelValues() override;
    // The tired phase.
    void start() override;
    void cancelActiveCustom() override;
    bool cancelCustom(bool force) override;
    bool onDeath(bool flag) override;

    // Typed absorption: reacts to its damage type only and raises the shield
    // when its cooldown allows; the damage that passes.
    virtual int absorbDamage(int amount, int damageType);
    // Points back to the maximum, raise state ready, cooldown restarted.
    void refillShield() override;
    int getShieldPoints() const final { return points; }
    void setShieldPoints(int value) { points = value; }
    int getMaxShieldPoints() const { return maxPoints; }
    void setMaxShieldPoints(int value) { maxPoints = value; }

    // The unit's damage path: the part of `amount` left for the unit. Never
    // below 0 nor above `amount`.
    int absorbUnitDamage(int amount, float penetration) final;
    // Takes `n` points off; a pool that drops below 1 breaks.
    void damageShield(int n) final;
    // Adds points up to the maximum and shows them on the bar.
    void addShieldPoints(int n) final;
    // Points and maximum both become `value`.
    void resetShieldPoints(int value) final;
    // Builds the bar, the effect and the listeners; once.
    void doShield();
    GVSkillShield* asShieldSkill() final { return this; }

    bool isTired() const { return tired; }
    int getRaiseState() const { return raiseState; }
    bool isCreated() const { return created; }
    bool areHitEffectsOn() const { return hitEffectsOn; }
    GVHealthBar* getShieldBar() const { return bar; }
    GVGameObject* getEffect() const { return effect; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillShield();

    // The owner as a unit, or null.
    GVUnit* ownerAsUnit() const;
    void readPointsForLevel();
    void breakShield();
    void onTired();
    void onTiredEnd();
    // Tired off, pool full, bar shown full without animation.
    void restoreAfterTired();
    void fadeEffect(bool in);
    void createObjectAt(const char* key, const engine::Vec2& point);

    int points = 0;
    int maxPoints = 0;
    bool tired = false;
    int damageType = 3;
    int raiseState = Ready;
    GVHealthBar* bar = nullptr;        // a child of the owner
    GVGameObject* effect = nullptr;  // a child of the owner
    engine::ValueMap shieldSound;
    bool hitEffectsOn = true;
    bool created = false;

private:
    std::unique_ptr<GVOwnerEventListeners> listeners_;
};

// The shield some units raise only while they fight: it has no tired phase,
// and its typed absorption takes hits only in melee or stunned, swallowing
// them while the unit walks free.
class GVSkillShieldWalk : public GVSkillShield {
public:
    static GVSkillShieldWalk* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void start() override {}
    // Only the points and the maximum are read again.
    void refreshLevelValues() override;
    int absorbDamage(int amount, int damageType) override;
    // Also shows the effect and the bar with the new value.
    void refillShield() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillShieldWalk() = default;
};
