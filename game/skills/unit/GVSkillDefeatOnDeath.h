#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

// The stage is lost when the owner dies: "delay" seconds after the death
// every life left goes. The delay runs on the owner's linked node, so the
// defeat is lost when the dead owner leaves play before it.
class GVSkillDefeatOnDeath : public GVSkill {
public:
    static GVSkillDefeatOnDeath* create(GVGameObject* owner, engine::ValueMap record);

    // Schedules the defeat; never vetoes the death.
    bool onDeath(bool withAnimation) override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillDefeatOnDeath() = default;
};
