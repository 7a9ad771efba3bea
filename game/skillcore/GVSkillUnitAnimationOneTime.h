#pragma once

#include "game/skillcore/GVSkillUnitAnimation.h"

// An animated cast that runs once: it needs no target ("no_target" must be
// set), and when it ends it masks the owner unit's "visible_parts" (parts
// of a skeletal body that the cast took off) and goes dormant for good.
class GVSkillUnitAnimationOneTime : public GVSkillUnitAnimation {
public:
    static GVSkillUnitAnimationOneTime* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The common start conditions, and only with "no_target".
    bool canStart() override;
    // Masks the parts, becomes a dummy, then the animated finish.
    void finish() override;

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillUnitAnimationOneTime() = default;
};
