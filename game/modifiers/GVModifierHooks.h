#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"

class GVGameObject;
class GVUnit;

// The calls modifiers make into units, the stage and the sound engine, which
// live outside the modifiers' folder. The game installs the real ones at
// start-up; tests install recording ones. An empty entry is skipped (the
// effect that needs it does nothing), so a modifier never crashes on a
// missing service.
struct GVModifierHooks {
    // GVUnit::receiveDamage(amount, damageType, armourPiercing, no callback,
    // source, shieldPenetration); true when damage was dealt.
    std::function<bool(GVUnit* unit, int amount, int damageType, int armourPiercing,
                       GVGameObject* source, int shieldPenetration)>
        receiveDamage;
    // Kills the unit at once (GVUnit::die with all four flags set).
    std::function<void(GVUnit* unit)> killUnit;
    // Ends the unit's melee block (GVUnit::releaseBlock).
    std::function<void(GVUnit* unit)> releaseBlock;
    // Whether the unit takes lives at the end of its path.
    std::function<void(GVUnit* unit, bool costsLives)> setCostsLives;
    // Sets the unit's walk kind (0 free, 1 path, 2 none, 3 second free
    // kind), walk direction (0 toward the path end, 1 back) and block type
    // (0 blocker, 1 gets blocked).
    std::function<void(GVUnit* unit, int walkKind, int walkDirection, int blockType)> setWalkState;
    // Files the unit under the lists of its current army
    // (GVGameplayScene::moveUnitToOtherSide).
    std::function<void(GVUnit* unit)> updateUnitArmy;
    // The army an object of `army` aims at under a target-army mode
    // (GVLayerEntities::getTargetArmy). Empty: mode 1 the own army, mode 2
    // every army (3), otherwise the opposing army.
    std::function<int(int army, int mode)> getTargetArmy;
    // What a modifier does when it is removed from a dead unit, resolved for
    // its level: "area_damage" (damage_min, damage_max, range, damage_type,
    // army_type, max_units, fx) and "spawn" (a unit or a common object on
    // the unit's path place).
    std::function<void(GVUnit* unit, const engine::ValueMap& areaDamage, int level)> damageArea;
    std::function<void(GVUnit* unit, const engine::ValueMap& spawn, int level)> spawnOnDeath;
    // Shows the unit's "fx_unit_explode" effect at its feet.
    std::function<void(GVUnit* unit)> explodeUnit;
    // Switches on the unit's skill of that id (clears its dummy flag), so
    // that it starts running.
    std::function<void(GVUnit* unit, const std::string& skillId)> wakeSkill;
    // Sound engine: play answers the audio id, -1 when nothing played.
    std::function<int(const std::string& name)> playSound;
    std::function<void(int audioId)> stopSound;
    // How many objects the source's tower aura ("aura_with_towers")
    // covers: towers when `towers`, else units; -1 when it has none.
    std::function<int(GVGameObject* source, bool towers)> auraAffectedCount;

    // The installed hooks (all empty until something installs them).
    static GVModifierHooks& get();
    static void install(const GVModifierHooks& hooks);

    // getTargetArmy with its default.
    int targetArmy(int army, int mode) const;
};
