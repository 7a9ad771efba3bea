#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

// When the owner's health share drops to "life_limit", a cast (the owner
// invulnerable, its health bar gone) after which a unit of type "unit"
// takes its place, state and path position.
class GVSkillUnitAnimationSwapUnitByHealth : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationSwapUnitByHealth* create(GVGameObject* owner,
                                                        engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    // The swap itself; the animated finish does not run.
    void finish() override;

    float getLifeLimit() const { return lifeLimit; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationSwapUnitByHealth() = default;

    float lifeLimit = 0.0f;
};
