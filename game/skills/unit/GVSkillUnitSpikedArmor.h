#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkill.h"

class GVUnit;

// Strikes back at melee attackers. Never ticked: the melee attack that hit
// the owner calls `reflectDamage`.
class GVSkillUnitSpikedArmor : public GVSkill {
public:
    static GVSkillUnitSpikedArmor* create(GVGameObject* owner, engine::ValueMap record);
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    void loadLevelValues() override;
    void reflectDamage(GVUnit* attacker, int damage);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitSpikedArmor() = default;

    int damageMin = 0;
    int damageMax = 0;
    int damageType = 0;
};
