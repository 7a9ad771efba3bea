#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// Lets a unit start extra spawns of the stage while it lives: named events
// of the stage's custom spawners. "spawns" as a map fires an event when the
// unit reaches a listed path node (once a node); as a list it fires one at
// random per cooldown; without it, the "tiers" choose by the time since the
// skill was made.
class GVSkillUnitLaunchWaves : public GVSkill {
public:
    static GVSkillUnitLaunchWaves* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // With "level_tiers", the tier list of the skill's level.
    void loadLevelValues() override;
    // Counts the time, idle or not, then the base tick.
    void update(float dt) override;
    bool canStart() override;
    void start() override;
    void execAction() override;

    float getElapsed() const { return elapsed; }
    const engine::ValueVector& getTiers() const { return tiers; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitLaunchWaves() = default;

    // The owner's path node in decimal, or "" off the paths.
    std::string currentNodeKey() const;
    // Hands the event to the stage's custom spawners.
    void runEvent(const std::string& name) const;
    void fireTier();

    engine::Value spawns;
    engine::ValueVector tiers;
    bool stopOldCycles = false;
    float elapsed = 0.0f;
};
