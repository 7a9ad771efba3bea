#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/core/GVWeak.h"
#include "game/units/GVUnit.h"

class GVHealthBar;

// The armoured enemy that loses its armour in stages. Its health is split
// into levels ("health_levels"); each time the damage taken in a level
// reaches that level's health, parts of its body fall away, a level-down
// effect plays, its own level bar refills with the next level's health and
// its speed changes (its damage-counting skill,
// SkillUnitRollerDozerOnReceiveDamage, counts). It turns through a heading
// table of its own ("facing"), each heading with its walk prefix and idle
// animation, and dies with a death loop of its own.
class UnitRollerDozer : public GVUnit {
public:
    using GVGameObject::setWalkSpeed;

    bool init(const engine::ValueMap& config, int level, const engine::Vec2& position) override;
    void faceTowards(bool runAnimation, float x, float y) override;
    void runAnimationDeath() override;
    // The heading entry in use: -1 after init (and after a skill animation
    // that wants the next turn to restart the walk), the number of entries
    // when the last heading matched none.
    virtual int getFacingIndex() const { return facingIndex; }
    virtual void setFacingIndex(int index) { facingIndex = index; }

    // Advances to the next level (the last level stays the last).
    void levelDown();
    // The health of the current level.
    int getLevelHealth() const;
    int getLevelIndex() const { return levelIndex; }
    // The current speed only; the speed a fight restores is kept.
    void setWalkSpeed(int speed);
    // What is left of the current level, on the level bar.
    void showLevelHealth(int value);
    void playRunEffect();
    void dropFirstArmour();
    void dropSecondArmour();

    GVHealthBar* getLevelBar() const { return levelBar; }
    GVGameObject* getLevelEffect() const { return levelEffect; }
    const std::string& getRunEffectName() const { return runEffectName; }
    const std::vector<int32_t>& getHealthLevels() const { return healthLevels; }

protected:
    template <typename T>
    friend GVUnit* createBasicInstance(engine::ValueMap config, engine::Vec2 position,
                                       GVOwnerTower* owner, int level);
    UnitRollerDozer() = default;

    void dropParts(const char* const* parts, size_t count, const char* effectName);

    int32_t facingIndex = -1;
    engine::ValueVector facings;
    std::string runEffectName = "smoke";
    GVHealthBar* levelBar = nullptr;  // a child
    std::vector<int32_t> healthLevels;
    int32_t levelIndex = 0;
    GVGameObject* levelEffect = nullptr;  // a child
};
