#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"
#include "game/skills/unit/GVSkillOwnedListener.h"

// A boss whose death ends the stage. From its creation the stage cannot be
// won by clearing the waves; when the owner dies after every boss named by
// "bosses" has died, the rest of its army dies, the spawners and waves stop
// and, "win_level_delay" seconds later, the stage is won. Without
// "win_level_delay" the death never wins: another boss has to.
class GVSkillUnitBossDeath : public GVSkill {
public:
    static GVSkillUnitBossDeath* create(GVGameObject* owner, engine::ValueMap record);

    // Holds the stage's win and, with "bosses", watches the deaths.
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // Never vetoes the death.
    bool onDeath(bool withAnimation) override;

    // The listed names of the bosses whose deaths were seen, in order of
    // death, a name as often as it died.
    const std::vector<std::string>& getDeadBosses() const { return deadBosses; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitBossDeath() = default;

    void onUnitDeath(const GVGameObject* unit);

    std::vector<std::string> deadBosses;
    GVSkillOwnedListener deathListener;
};
