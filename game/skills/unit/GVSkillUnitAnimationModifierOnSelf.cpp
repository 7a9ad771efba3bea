/*
 * Casts a modifier onto the skill's own owner and, for the length of the cast, can also raise the
 * owner and move its head. canStart checks the owner's fight and counts the units that pass
 * isValidTarget; execAction then saves the old height and head offset, changes them and applies
 * the modifier. finish and cancelActiveCustom both go through removeFinishModifiers and
 * restoreActionChanges, so either way out undoes those changes. Most conditions are read from the
 * record at each call; init copies only a few into fields.
 */
#include "game/skills/unit/GVSkillUnitAnimationModifierOnSelf.h"

#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;

GVSkillUnitAnimationModifierOnSelf* GVSkillUnitAnimationModifierOnSelf::create(GVGameObject* owner,
                                                                               ValueMap record) {
    return createSkillObject<GVSkillUnitAnimationModifierOnSelf>(owner, std::move(record));
}

bool GVSkillUnitAnimationModifierOnSelf::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    // A record without this list, or with another type in its place, gives an empty vector, and
    // removeFinishModifiers then has nothing to loop over.
    const Value& finishList = get(data, "modifier_to_finish");
    modifiersToFinish =
        skill_record::isList(finishList) ? finishList.asValueVector() : engine::ValueVector{};
    minUnits = skill_record::intOr(data, "min_units", 1);
    onlyDeadTargets = boolOr(data, "only_targets_dead_units", false);
    savedHeight = 0.0f;
    savedHeadPosition = engine::Vec2::ZERO;
    // Raised only on request; otherwise the value left by the base init stands. isValidTarget runs
    // the base filter first and then asks for isDead itself.
    if (onlyDeadTargets) targetsDeadUnits = true;
    return true;
}

bool GVSkillUnitAnimationModifierOnSelf::canStart() {
    if (!GVSkill::canStart()) return false;
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return false;
    if (boolOr(data, "on_fighting", false) && !unit->isInMelee(true)) return false;
    if (boolOr(data, "on_fighting_exclude_boss", false)) {
        if (const GVUnit* other = unit->getPartner();
            other && (other->isBoss() || other->isWarlord())) {
            return false;
        }
    }
    // With "no_target" the cast needs nobody around. Otherwise too few valid units refuse the
    // start: with "min_units" 3, two are not enough.
    if (!boolOr(data, "no_target", false)) {
        const GVStage* scene = GVStage::current();
        const GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
        if (layer == nullptr) return false;
        const int army = GVLayerEntities::getTargetArmy(unit->getArmyType(), targetArmy);
        if (!layer->hasAtLeastUnits(
                army, minUnits, [this](GVUnit* u) { return isValidTarget(u); }, false)) {
            return false;
        }
    }
    // Here the skill hands itself to the unit and still answers false, so that the caller does not
    // start it a second time. The block stands last so that the hand-over happens only once every
    // other condition holds.
    if (boolOr(data, "queued_when_ready", false)) {
        unit->startOrQueueSkill(this);
        dummy = true;
        return false;
    }
    return true;
}

bool GVSkillUnitAnimationModifierOnSelf::isValidTarget(GVUnit* unit) {
    const GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // The ellipse is centred on the owner's target position, and its size loses its fraction: 90.8
    // is tested as 90. Without "area", distance plays no part in this test.
    if (has(data, "area") &&
        !GVUtils::isInsideEllipse(engine::truncateSaturating<int>(get(data, "area").asFloat()),
                                  unit->getAnchorWorldPosition(),
                                  ownerObject->getTargetPosition())) {
        return false;
    }
    return !onlyDeadTargets || unit->isDead();
}

void GVSkillUnitAnimationModifierOnSelf::start() {
    GVSkillUnitAnimation::start();
    if (skill_record::isMap(get(data, "loop_sound"))) {
        playSoundWhileActive(get(data, "loop_sound").asValueMap());
    }
}

void GVSkillUnitAnimationModifierOnSelf::execAction() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    addExperience();
    const ValueMap stats = getCustomData();
    // The items go into the record itself, not into a copy, so they stay there for later casts
    // until replaced. This must come before applyModifiers below, which is handed the same
    // description.
    if (!stats.empty() && has(stats, "items")) {
        Value& modifier = data["modifier"];
        if (skill_record::isMap(modifier)) {
            modifier.asValueMap()["stats_data"] = get(stats, "items");
        } else if (skill_record::isList(modifier)) {
            for (Value& entry : modifier.asValueVector()) {
                if (skill_record::isMap(entry))
                    entry.asValueMap()["stats_data"] = get(stats, "items");
            }
        }
    }
    if (has(data, "y_adjust_on_action")) {
        // The old height is stored so that the restore needs no arithmetic: from 10 with an
        // adjustment of 15 the owner stands at 25, and the end of the cast sets 10 again.
        savedHeight = unit->getHeight();
        unit->setHeight(savedHeight + get(data, "y_adjust_on_action").asFloat());
        actionChangesSaved = true;
    }
    if (has(data, "head_position_on_action")) {
        savedHeadPosition = unit->getHeadOffset();
        unit->setHeadOffset(melee_effects::pointOf(get(data, "head_position_on_action")));
        actionChangesSaved = true;
    }
    if (skill_record::isMap(get(data, "sound_action"))) {
        playSound(get(data, "sound_action").asValueMap());
    }
    GVModifierFactory::getInstance()->applyModifiers(unit, get(data, "modifier"), level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
}

void GVSkillUnitAnimationModifierOnSelf::finish() {
    removeFinishModifiers();
    restoreActionChanges();
    GVSkillUnitAnimation::finish();
}

void GVSkillUnitAnimationModifierOnSelf::cancelActiveCustom() {
    // Same clean-up as in finish, after first stopping the loop sound that start may have begun.
    stopLoopSound();
    removeFinishModifiers();
    restoreActionChanges();
    GVSkillUnitAnimation::cancelActiveCustom();
}

void GVSkillUnitAnimationModifierOnSelf::removeFinishModifiers() {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr) return;
    // Ids for which the owner holds no modifier are passed over, so the list may name ones that
    // have already ended.
    for (const Value& id : modifiersToFinish) {
        if (GVModifier* modifier = ownerObject->getModifierById(id.asString(), true)) {
            modifier->customRemove();
        }
    }
}

void GVSkillUnitAnimationModifierOnSelf::restoreActionChanges() {
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    // A cast that ends before its action changed nothing to put back.
    if (unit == nullptr || !actionChangesSaved) return;
    // Clearing the flag makes a second call harmless: it returns early instead of putting an old
    // height back over a newer one.
    actionChangesSaved = false;
    if (has(data, "y_adjust_on_action")) unit->setHeight(savedHeight);
    if (has(data, "head_position_on_action")) unit->setHeadOffset(savedHeadPosition);
}

void GVSkillUnitAnimationModifierOnSelf::refreshLevelValues() {
    GVSkill::refreshLevelValues();
    // A record without "cooldown" keeps the value left by the base call. The reset comes last so
    // that it sees the new level's cooldown.
    if (has(data, "cooldown")) cooldown = GVUtils::getFloatForLevel(level, get(data, "cooldown"));
    resetCooldown();
}
