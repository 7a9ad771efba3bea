#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// The tutorial rat ("rat_tutorial"): while the first-level tutorial runs,
// the rat walks to node "road_node" of its path, where its health becomes
// 200 and the tutorial asks the player to use an ability on it. Outside the
// tutorial the rat is a weak enemy of 25 health and the skill never runs.
class SkillRatTutorial : public GVSkill {
public:
    static constexpr int kPlainHealth = 25;
    static constexpr int kTutorialHealth = 200;

    static SkillRatTutorial* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillRatTutorial() = default;
};
