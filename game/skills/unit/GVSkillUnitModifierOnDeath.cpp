/*
 * Turns the owner's death into a delayed area effect. onDeath sets the death animation, plays the
 * sound, rolls the chance and schedules execAction, which passes the units of the target army
 * through applyToUnit and then shows the effect, at once or after a further delay. The owner must
 * still be reachable when execAction runs, because the place and the range are measured from it at
 * that moment.
 */
#include "game/skills/unit/GVSkillUnitModifierOnDeath.h"

#include <climits>

#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

GVSkillUnitModifierOnDeath* GVSkillUnitModifierOnDeath::create(GVGameObject* owner,
                                                               ValueMap record) {
    return createSkillObject<GVSkillUnitModifierOnDeath>(owner, std::move(record));
}

bool GVSkillUnitModifierOnDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    const Value& sound = get(data, "death_sound");
    deathSound = skill_record::isMap(sound) ? sound.asValueMap() : ValueMap{};
    return true;
}

bool GVSkillUnitModifierOnDeath::onDeath(bool /*withAnimation*/) {
    GVGameObject* ownerObject = getOwner();
    // The result stays true on every path, including a skill without a level, so the death goes
    // ahead.
    if (ownerObject == nullptr || level <= 0 || dummy) return true;
    if (has(data, "death_animation")) {
        if (auto* unit = dynamic_cast<GVUnit*>(ownerObject)) {
            unit->setDeathPrefix(get(data, "death_animation").asString());
        }
    }
    // Animation and sound come before the chance roll, so they also happen when the roll fails.
    playSound(deathSound);
    // The comparison is strict: with "chance" 0.25 a roll of 0.1 goes on and a roll of 0.25 stops.
    // Without the key the effect goes on with no roll.
    if (has(data, "chance") && !(GVUtils::randomUnit() < get(data, "chance").asFloat())) {
        return true;
    }
    engine::Node* linked = ownerObject->getLinkedNode();
    scheduleOn(linked ? linked : ownerObject, get(data, "action_time").asFloat(),
               [this] { execAction(); });
    return true;
}

void GVSkillUnitModifierOnDeath::execAction() {
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene ? scene->getLayerEntities() : nullptr;
    if (ownerObject == nullptr) return;
    // Without a layer the modifiers are skipped, but the effect is still shown.
    if (layer != nullptr) {
        const int army = GVLayerEntities::getTargetArmy(ownerObject->getArmyType(), targetArmy);
        // The count itself is not used. The pass is made for its predicate, which applies the
        // modifiers as a side effect, so a test added there must come before the modifiers are
        // applied.
        layer->countUnits(
            army, skill_record::intOr(data, "max_units", 0),
            [this](GVUnit* unit) { return applyToUnit(unit); }, nullptr, false);
    }
    if (!has(data, "fx")) return;
    const Value& fx = get(data, "fx");
    Vec2 point = ownerObject->getTargetPosition();
    if (skill_record::isMap(fx)) point += melee_effects::pointOf(get(fx.asValueMap(), "offset"));
    const bool flipped = ownerObject->isFlippedX();
    // Point and facing are captured by value now, so the delayed effect does not need the owner's
    // later position.
    if (has(data, "delay_fx")) {
        engine::Node* linked = ownerObject->getLinkedNode();
        scheduleOn(linked ? linked : ownerObject, get(data, "delay_fx").asFloat(),
                   [this, point, flipped] { spawnFx(point, flipped); });
    } else {
        spawnFx(point, flipped);
    }
}

bool GVSkillUnitModifierOnDeath::applyToUnit(GVUnit* unit) {
    if (!isValidTarget(unit)) return false;
    if (has(data, "modifier")) {
        GVModifierFactory::getInstance()->applyModifiers(unit, get(data, "modifier"), level, 0,
                                                         GVModifierFactory::kNoArmy, nullptr);
    }
    // A valid unit is accepted even when the record has no "modifier".
    return true;
}

void GVSkillUnitModifierOnDeath::spawnFx(const Vec2& point, bool flipped) {
    melee_effects::spawnFromValue(get(data, "fx"), level, flipped, point);
}

bool GVSkillUnitModifierOnDeath::isValidTarget(GVUnit* unit) {
    GVGameObject* ownerObject = getOwner();
    if (ownerObject == nullptr || !GVSkill::isValidTarget(unit)) return false;
    // The distance runs between the two target positions, and a missing "range" counts as 0.
    return GVUtils::isInsideRange(ownerObject->getTargetPosition(), unit->getTargetPosition(), 0.0f,
                                  static_cast<float>(skill_record::intOr(data, "range", 0)),
                                  Vec2::ZERO);
}
