#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skills/unit/GVSkillUnitAnimationMelee.h"

class GVLayerEntities;

// A heavy melee blow ("melee_with_shake_decals"): the attacker is lifted
// while the attack runs; the blow shakes the screen and, with "decal",
// bursts decals out at spread-out points of every long path.
class SkillMeleeWithShakeAndDecals : public GVSkillUnitAnimationMelee {
public:
    static constexpr float kAttackHeight = 15.0f;
    static constexpr float kShakeDuration = 0.3f;
    static constexpr float kShakeStrength = 2.0f;
    static constexpr int kDecalSpacing = 40;
    static constexpr int kDecalShift = 15;
    static constexpr int kMinimumPathNodes = 80;

    static SkillMeleeWithShakeAndDecals* create(GVGameObject* owner, engine::ValueMap record);

    bool canStart() override;
    void execAction() override;
    // An attack called off before its blow puts the attacker down too.
    void cancelActiveCustom() override;

    // The decal points along the paths of `paths`, path by path.
    static std::vector<engine::Vec2> pickDecalPoints(const GVLayerEntities& paths);
    static void spawnDecal(const engine::ValueMap& description, const engine::Vec2& point);

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    SkillMeleeWithShakeAndDecals() = default;
};
