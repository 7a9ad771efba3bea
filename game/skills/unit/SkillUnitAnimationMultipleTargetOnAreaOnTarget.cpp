/*
 * Runs an area attack around the skill's target. canStart looks for targets, on one side and then
 * the other when the area has an offset. execAction hits the aimed unit first, then lets the
 * entity layer walk the other units through isValidAreaTarget, which tests and hits in one step.
 * Units that already carry the modifier may be put aside in deferredTargets, and
 * hitDeferredTargets uses them to fill what is left of the unit limit.
 */
#include "game/skills/unit/SkillUnitAnimationMultipleTargetOnAreaOnTarget.h"

#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skillcore/GVSkillTargetQueries.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

SkillUnitAnimationMultipleTargetOnAreaOnTarget*
SkillUnitAnimationMultipleTargetOnAreaOnTarget::create(GVGameObject* owner, ValueMap record) {
    return createSkillObject<SkillUnitAnimationMultipleTargetOnAreaOnTarget>(owner,
                                                                             std::move(record));
}

bool SkillUnitAnimationMultipleTargetOnAreaOnTarget::canStart() {
    if (!GVSkill::canStart()) return false;
    if (lookForward) updateLookForwardNodes();
    // An offset centre can lie on either side, so side 1 is tried before side 2. sideMode keeps
    // the side that found targets; when neither does, it stays at 2.
    if (centerOffset != Vec2::ZERO) {
        sideMode = 1;
        if (findTargets()) return true;
        sideMode = 2;
        return findTargets();
    }
    sideMode = 0;
    return findTargets();
}

bool SkillUnitAnimationMultipleTargetOnAreaOnTarget::isValidOnTargetArea(GVUnit* unit) {
    if (unit == nullptr || !GVSkill::isValidTarget(unit) || target == nullptr) return false;
    // The range is cut to a whole number, so an "area_range" of 120.9 reaches as far as 120.
    const float size =
        static_cast<float>(engine::truncateSaturating<int>(skill_record::floatOr(data, "area_range", 0.0f)));
    if (!GVUtils::isInsideRange(target->getPosition(), unit->getAnchorWorldPosition(), 0.0f, size,
                                Vec2::ZERO)) {
        return false;
    }
    // A cast without damage, health factor or instant kill has only modifiers to give. A unit that
    // cannot receive them is refused, so it does not use up a place in the limit.
    const bool modifiersOnly = damageMax <= 0 && hpDamageFactor <= 0.0f && !areaInstakill;
    if (modifiersOnly && !canReceiveModifiers(unit)) return false;
    return !lookForward || isTargetAhead(unit);
}

bool SkillUnitAnimationMultipleTargetOnAreaOnTarget::isValidAreaTarget(GVUnit* unit) {
    // The flag is off for both the test and the hit, and goes back to true on the way out whatever
    // the result.
    usePredictedNode = false;
    bool hit = false;
    if (isValidOnTargetArea(unit)) {
        const Value& description = get(data, "modifier");
        // A unit that already has this modifier is put aside and reported as not hit, which leaves
        // its place for a unit without it. Only a single modifier record is compared; with a list
        // of modifiers the unit is hit at once.
        if (preferBetterTargets && skill_record::isMap(description) &&
            unit->hasModifierWithId(get(description.asValueMap(), "id").asString())) {
            deferredTargets.push_back(unit);
        } else {
            hitUnit(unit);
            hit = true;
        }
    }
    usePredictedNode = true;
    return hit;
}

// hitCount is the number of units the walk has hit. With 3 places remaining and 2 hits, one
// deferred unit is hit; the loop also stops when no deferred unit can be hit.
void SkillUnitAnimationMultipleTargetOnAreaOnTarget::hitDeferredTargets(int hitCount) {
    if (!preferBetterTargets) return;
    while (hitCount < remaining && hitFirstDeferredTarget()) ++hitCount;
}

void SkillUnitAnimationMultipleTargetOnAreaOnTarget::execAction() {
    GVGameObject* ownerObject = getOwner();
    if (target == nullptr || ownerObject == nullptr) return;
    if (skill_record::isMap(get(data, "loop_sound"))) {
        playSoundWhileActive(get(data, "loop_sound").asValueMap());
    }
    // Experience is given once per cast, before it is known whether any unit will be hit.
    addExperience();
    deferredTargets.clear();
    hitUnderWay = true;
    // The hits below may take the owner out of play, or drop the target.
    retain();
    // The decal and objects below still need the position if a hit clears target. From then on
    // isValidOnTargetArea refuses further units.
    GVTarget* aimed = target;
    aimed->retain();

    const int maxUnits = intOr(data, "max_units", 0);
    remaining = maxUnits;
    GVUnit* primary = aimed->isTargetAlive() ? aimed->getObject() : nullptr;
    if (primary && !primary->isInPathMargin() && primary->canBeTargeted()) {
        // A deferred or refused aimed unit takes no place in the limit.
        if (isValidAreaTarget(primary)) --remaining;
    } else {
        // Cleared so that the walk below does not exclude this unit as one already dealt with.
        primary = nullptr;
    }

    // With "max_units" 1, a hit on the aimed unit leaves 0 remaining. The walk must then be
    // skipped, because a limit of 0 means no limit there.
    if (maxUnits <= 0 || remaining > 0) {
        GVStage* scene = GVStage::current();
        if (GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr) {
            const int army =
                GVSkillTargetQueries::get().getTargetArmy(ownerObject->getArmyType(), targetArmy);
            // The target was dealt with above; it is not hit a second time
            // in the same cast.
            layer->countUnits(
                army, remaining,
                [this, primary](GVUnit* unit) {
                    // Returning true means the unit has already been hit, not merely that it
                    // qualifies.
                    return unit != primary && isValidAreaTarget(unit);
                },
                [this](int hitCount) { hitDeferredTargets(hitCount); }, false);
        }
    }

    const Vec2 centre = aimed->getPosition() + getCenterOffset();
    if (has(data, "decal")) {
        melee_effects::placeDecal(melee_effects::resolve(get(data, "decal"), level), centre);
    }
    if (skill_record::isList(get(data, "objects"))) {
        for (const Value& entry : get(data, "objects").asValueVector()) {
            const ValueMap definition = melee_effects::resolve(entry, level);
            const Value& positions = get(definition, "positions");
            // An object record without a list of positions places nothing.
            if (!skill_record::isList(positions)) continue;
            for (const Value& position : positions.asValueVector()) {
                // A small random spread keeps the objects from stacking.
                const Vec2 spread(GVUtils::randomFloat(-5.0f, 5.0f),
                                  GVUtils::randomFloat(-5.0f, 5.0f));
                melee_effects::place(definition,
                                     centre + melee_effects::pointOf(position) + spread);
            }
        }
    }
    if (boolOr(data, "add_to_self", false) && has(data, "modifier")) {
        // Held as a value and not a reference, because "stats_data" is written into it below.
        Value description = get(data, "modifier");
        if (!statValues.empty() && has(statValues, "items")) {
            const Value& items = get(statValues, "items");
            if (skill_record::isMap(description)) {
                description.asValueMap()["stats_data"] = items;
            } else if (skill_record::isList(description)) {
                for (Value& entry : description.asValueVector()) {
                    if (skill_record::isMap(entry)) entry.asValueMap()["stats_data"] = items;
                }
            }
        }
        // The owner gets the modifiers once per cast, even when no unit was hit.
        GVModifierFactory::getInstance()->applyModifiers(ownerObject, description, level, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
    }
    aimed->release();
    // This may be the last reference, so no member may be touched after it.
    release();
}
