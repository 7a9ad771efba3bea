/*
 * Holds two ranged attacks that share the base's shot cycle: prepareShot, a volley, then endShot.
 * The sniper's animation, facing and target all go through loopTarget, so they agree on whom a
 * loop aims at. The viper decides in start which variant a cast is, and execAction reads that
 * decision later when it builds the projectile.
 */
#include "game/skills/special/SkillSniperAssassinRange.h"

#include "game/uikit/GVExoSkeletonNode.h"
#include "game/core/GVGameObject.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVSkillRangedReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using ranged_record::mapAt;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(SkillSniperAssassinRange)
VELMORA_DEFINE_SKILL_CREATE(SkillViperRangeAttack)

// --- Sniper ---

GVTarget* SkillSniperAssassinRange::loopTarget() const {
    // A sniper of one target keeps it as its current target, not in a list.
    if (targets.empty()) return target && target->isTargetAlive() ? target : nullptr;
    // Starts at the loop's index and skips the dead: at index 1 of three targets, with the second
    // dead, the third is returned. Entries before the index are not looked at, so the result can
    // be null while an earlier target lives.
    for (size_t i = loopCount < 0 ? 0 : static_cast<size_t>(loopCount); i < targets.size(); ++i) {
        if (targets[i]->isTargetAlive()) return targets[i];
    }
    return nullptr;
}

void SkillSniperAssassinRange::start() {
    // loopTarget reads this index, so it is reset before the base start; a count left from the
    // last cast would skip the first targets.
    loopCount = 0;
    GVSkillUnitAnimationRange::start();
    // The partner joins only the first shot of a locked series.
    if (getLockedShots() != 0) return;
    triggerPartners();
}

void SkillSniperAssassinRange::triggerPartners() {
    GVGameObject* ownerObject = getOwner();
    GVGameObject* holder = ownerObject ? ownerObject->getHolder() : nullptr;
    engine::Node* skeleton = holder ? holder->getExoSkeleton() : nullptr;
    if (skeleton == nullptr) return;
    const std::string name = has(data, "unit_event") ? get(data, "unit_event").asString() : "";
    // A copy of the list, because a triggered skill may add or remove children while the loop
    // runs.
    const std::vector<engine::Node*> children = skeleton->getChildren();
    for (engine::Node* child : children) {
        if (child->getName() != name) continue;
        auto* partner = dynamic_cast<GVUnit*>(child);
        if (partner == nullptr) continue;
        if (GVSkill* skill = partner->getSkill("assassin_animation")) skill->manualTrigger();
    }
}

void SkillSniperAssassinRange::playNextAnimation() {
    // Counts as lost until a living target is found. Flag, target and side name are settled before
    // the base plays the animation.
    targetLost = true;
    if (GVTarget* next = loopTarget()) {
        setTarget(next);
        getAngleAnimationName();
        flipTowardTarget();
        targetLost = false;
    }
    GVSkillUnitAnimationRange::playNextAnimation();
}

void SkillSniperAssassinRange::flipTowardTarget() {
    if (!flipTowardTargetEnabled) return;
    if (GVTarget* next = loopTarget()) flipToward(next);
}

void SkillSniperAssassinRange::getAngleAnimationName() {
    // An angle the table does not cover leaves the side name as it was.
    if (GVTarget* next = loopTarget()) nameAngleToward(next, false);
}

void SkillSniperAssassinRange::refreshLevelValues() {
    GVSkillUnitAnimationRange::refreshLevelValues();
    // Both values may differ by level; a missing key leaves the member as the base call left it.
    if (has(data, "max_targets")) maxTargets = GVUtils::getIntForLevel(level, get(data, "max_targets"));
    if (has(data, "loop_time")) loopTime = GVUtils::getIntForLevel(level, get(data, "loop_time"));
}

void SkillSniperAssassinRange::execAction() {
    // A refused shot also skips endShot.
    if (!prepareShot()) return;
    // One shot per side at the loop's target; no record, no shot.
    if (has(data, "proyectile")) {
        VolleyRules rules;
        rules.alwaysAtTarget = true;
        rules.sideAmount = false;
        rules.distribute = false;
        shootVolley(mapAt(data, "proyectile"), rules);
    }
    endShot();
}

// --- Viper ---

void SkillViperRangeAttack::start() {
    const float roll = GVUtils::randomUnit();
    // With a chance of 0.25 a roll of 0.1 is special and one of 0.25 is not.
    specialAttack = roll < floatOr(data, "special_chance", 0.0f);
    if (specialAttack) {
        variantSuffix = "Special";
        if (has(data, "sound_start") && has(data, "sound_start_special")) {
            startSound = mapAt(data, "sound_start_special");
        }
    } else {
        // Suffix and sound outlive a cast, so a normal one must undo what a special one set.
        variantSuffix.clear();
        startSound = mapAt(data, "sound_start");
    }
    GVSkillUnitAnimationRange::start();
}

void SkillViperRangeAttack::execAction() {
    if (!prepareShot()) return;
    if (has(data, "proyectile")) {
        ValueMap record = mapAt(data, "proyectile");
        if (specialAttack) {
            // Additions only fill in what the projectile leaves open.
            for (const auto& [key, value] : mapAt(data, "special_proyectile_adds")) {
                // emplace never overwrites: a record with "damage" 10 keeps it even if the
                // additions say 20.
                record.emplace(key, value);
            }
        }
        VolleyRules rules;
        rules.distribute = false;
        shootVolley(std::move(record), rules);
    } else {
        // Neither record nor list: the shot has nothing to fire.
        shootFromRecordList("random_proyectiles");
    }
    endShot();
}
