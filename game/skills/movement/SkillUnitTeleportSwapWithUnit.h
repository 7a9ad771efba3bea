#pragma once

#include "engine/base/Value.h"
#include "game/skillcore/GVSkillUnitAnimation.h"

class GVGameObject;
class GVUnit;

// The caster trades places with a unit further along the paths: when the
// cast starts the target is teleported to the caster's path place, and at
// the action moment the caster is teleported to where the target stood when
// the cast started.
class SkillUnitTeleportSwapWithUnit : public GVSkillUnitAnimation {
public:
    static SkillUnitTeleportSwapWithUnit* create(GVGameObject* owner, engine::ValueMap record);

    bool init(GVGameObject* owner, engine::ValueMap record) override;
    bool canStart() override;
    void start() override;
    void execAction() override;
    bool isValidTarget(GVUnit* unit) override;

    const engine::ValueMap& getTargetDataPath() const { return targetDataPath; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillUnitTeleportSwapWithUnit() = default;

    // Sends `unit` by teleport to `place`, configured by the record's
    // `configKey` map.
    void teleport(GVUnit* unit, const char* configKey, const engine::ValueMap& place);
    void createEffectAtFeet(GVUnit* caster);

    int minRange = 0;
    engine::ValueMap targetDataPath;
};
