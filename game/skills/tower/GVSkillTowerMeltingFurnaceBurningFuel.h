#pragma once

#include "engine/base/Value.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRangeDamage.h"

// The melting furnace's burn ("melting_furnace_burning_fuel"): after an
// intro the tower lights its flames and, for "duration" seconds, strikes
// its range every "cooldown_shoot" seconds with the area hit; then the
// flames fade. While it burns it holds the tower's main-skill mark, which
// the tower's regular "range_damage" attack gets back afterwards.
class GVSkillTowerMeltingFurnaceBurningFuel : public GVSkillTowerSimpleAnimationRangeDamage {
public:
    static GVSkillTowerMeltingFurnaceBurningFuel* create(GVGameObject* owner,
                                                         engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void updateCustom() override;
    void start() override;
    void finish() override;
    void loadLevelValues() override;
    void cancelActiveCustom() override;
    // A failed search during the burn leaves the running cooldown alone.
    bool findTargets() override;

    void showFlames();
    void playLoopAnimation();
    void stopBurning();

    bool isBurning() const { return burning; }
    GVGameObject* getFlames() const { return flames; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerMeltingFurnaceBurningFuel() = default;

    // Moves the main-skill mark between this skill and the tower's regular
    // attack.
    void takeMainMark(bool toThis);

    // Fields in declaration order.
    float burnDuration = 0.0f;
    float burnTime = 0.0f;
    float shootInterval = 0.0f;
    float shootTimer = 0.0f;
    bool hitInProgress = false;
    bool burning = false;
    GVGameObject* flames = nullptr;  // a child of the tower, not retained
};
