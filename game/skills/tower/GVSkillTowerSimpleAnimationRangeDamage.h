#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

// The area shot of a tower ("range_damage"): at the action time every enemy
// inside the tower's range ellipse takes a random damage between the
// level's minimum and maximum and receives the optional "modifier"; decals
// and effects are then scattered at points near the path, chosen once when
// the tower is placed. The damage comes from the level stats only.
class GVSkillTowerSimpleAnimationRangeDamage : public GVSkillTowerSimpleAnimationRange {
public:
    static GVSkillTowerSimpleAnimationRangeDamage* create(GVGameObject* owner,
                                                          engine::ValueMap record);

    // --- Overrides ---
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The base decoration, then the effect points near the path.
    void addDecoration(float x, float y) override;
    // The ranged start, then the "decos" beside the tower.
    void start() override;
    // The base filter and the unit's anchor inside the range ellipse; no
    // inner ring, prediction or health band.
    bool isValidTarget(GVUnit* unit) override;
    // The hit on every unit in range, then the effects.
    void execAction() override;
    // The base stats, then the damage range they give.
    void applyStatsData(engine::ValueMap override) override;

    // Decals, effects and the action sound at the effect points.
    void spawnHitEffects();

    // --- Plain reads ---
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    int getDamageType() const { return damageType; }
    const std::vector<engine::Vec2>& getEffectPoints() const { return effectPoints; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSimpleAnimationRangeDamage() = default;

    // Fields in declaration order.
    int damageMin = 0;
    int damageMax = 0;  // no damage while 0
    int damageType = 0;
    int ignoreArmorPoints = 0;
    std::vector<engine::Vec2> effectPoints;
    bool shouldExplodeUnits = true;
};
