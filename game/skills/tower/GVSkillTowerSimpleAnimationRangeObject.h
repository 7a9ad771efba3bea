#pragma once

#include <vector>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "game/skills/tower/GVSkillTowerSimpleAnimationRange.h"

class GVTarget;
class GVUnit;

// The object shot of a tower ("range_object"): at the action time it makes
// common objects at one enemy ("fx") or at up to "amount_targets" enemies
// ("objects" at each, one enemy every 0.1 s), choosing enemies at least
// "distance_targets" apart.
class GVSkillTowerSimpleAnimationRangeObject : public GVSkillTowerSimpleAnimationRange {
public:
    static GVSkillTowerSimpleAnimationRangeObject* create(GVGameObject* owner,
                                                          engine::ValueMap record);

    // --- Overrides ---
    bool init(GVGameObject* owner, engine::ValueMap record) override;
    // The base filter and the unit's place 0.7 s ahead inside the range
    // ellipse; during the action's own search also away from the enemies
    // already chosen.
    bool isValidTarget(GVUnit* unit) override;
    void execAction() override;
    // The ranged level values, then the level's "items" into every object.
    void loadLevelValues() override;

    // The objects of one enemy, made now.
    void spawnObjectsAt(GVTarget* record);
    // One object of `description` at the enemy `record` follows.
    void spawnObject(const engine::ValueMap& description, GVTarget* record);

    int getAmountTargets() const { return amountTargets; }

protected:
    template <typename T>
    friend T* createSkillObject(GVGameObject* owner, engine::ValueMap record);
    GVSkillTowerSimpleAnimationRangeObject() = default;

    // Fields in declaration order.
    int amountTargets = 1;
    float spawnInterval = 0.1f;
    std::vector<engine::Vec2> chosenPoints;
    bool spacingOn = false;
};
