/*
 * Two cast skills that act on units picked by a filter: one turns fresh corpses into units or
 * objects, the other swaps living units for another type. The corpse skill searches inside
 * canStart, and findTargets marks what it chose with a modifier. When execAction runs, the corpses
 * are therefore claimed already, and raiseCorpse checks only that each is still there and
 * raisable. The swap skill picks its units afresh at the action moment: canStart merely counts the
 * matching ones, and execAction swaps them from inside the callback of a second count.
 */
#include "game/skills/movement/GVSkillUnitAnimationNecromancer.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVCommonObjectFactory.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/spawning/SpawnPlacement.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::get;
using skill_record::has;


// --- Necromancer ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitAnimationNecromancer)

bool GVSkillUnitAnimationNecromancer::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    // The search centre comes from the decal's offset, so the area searched and the decal drawn
    // share one middle. Without a decal map the centre is the caster's own position.
    const Value& decal = get(data, "decal");
    centreOffset = skill_record::isMap(decal)
                       ? melee_effects::pointOf(get(decal.asValueMap(), "center_offset"))
                       : Vec2();
    // Only logged, init still succeeds. When the marker is what is missing, isClaimed turns down
    // each corpse and the search stays empty.
    if (!skill_record::isMap(get(data, "modifier")) || !skill_record::isMap(get(data, "spawn"))) {
        engine::log("area_spawn: \"modifier\" and \"spawn\" are needed; the skill raises nothing");
    }
    return true;
}

bool GVSkillUnitAnimationNecromancer::canStart() {
    // The base conditions go first because findTargets puts claims on corpses; a cast that cannot
    // start must not take them away from other casters.
    return GVSkillUnitAnimation::canStart() && findTargets();
}

Vec2 GVSkillUnitAnimationNecromancer::getSearchCentre() const {
    GVGameObject* self = getOwner();
    if (self == nullptr) return {};
    Vec2 offset = centreOffset;
    // An offset of (40, 0) puts the centre 40 to the right of the caster, and 40 to the left once
    // the caster is flipped.
    if (self->isFlippedX()) offset.x = -offset.x;
    return self->getPosition() + offset;
}

bool GVSkillUnitAnimationNecromancer::isFreshCorpse(const GVUnit* unit) {
    // A hidden body has left play already, yet stays in the scene for a
    // second: that is the corpse a necromancer raises. A claim clears the
    // raisable flag, so a body a tower keeps for later is not raised twice.
    if (unit == nullptr || !unit->isRaisable()) return false;
    return unit->isPendingRemoval() || (unit->isDead() && !unit->hasLeftGame());
}

bool GVSkillUnitAnimationNecromancer::isClaimed(const GVUnit* unit) const {
    const Value& marker = get(data, "modifier");
    // Without a marker a claim could not be recorded and the same corpse could be chosen again, so
    // the answer is that it is taken.
    if (!skill_record::isMap(marker)) return true;
    const std::string id = get(marker.asValueMap(), "id").asString();
    return unit->getModifierById(id, true) != nullptr;
}

bool GVSkillUnitAnimationNecromancer::isValidTarget(GVUnit* unit) {
    // isFreshCorpse also turns down null, which is why the unit's position can be read below
    // without another check.
    if (!GVSkill::isValidTarget(unit) || !isFreshCorpse(unit)) return false;
    const float width = static_cast<float>(skill_record::intOr(data, "range", 0));
    if (!GVUtils::isInsideRange(getSearchCentre(), unit->getPosition(), 0.0f, width, Vec2())) {
        return false;
    }
    return !isClaimed(unit);
}

bool GVSkillUnitAnimationNecromancer::findTargets() {
    if (!GVSkillUnitAnimation::findTargets()) return false;
    // Claimed when chosen, not in the filter, which sees corpses the search then passes over.
    if (maxTargets == 1 || hasCrowdTarget) {
        // In these cases the search leaves its choice as the current target and not in the list,
        // so that is where the claim has to look.
        claim(getTarget());
    } else {
        for (GVTarget* record : targets) claim(record);
    }
    return true;
}

void GVSkillUnitAnimationNecromancer::claim(GVTarget* record) {
    // Claimed so that a second caster searching before this one's action
    // moment does not start on the same corpse.
    auto* corpse = record ? dynamic_cast<GVUnit*>(record->getObject()) : nullptr;
    // A corpse that carries the marker is left alone, so a repeated search does not add it twice.
    // isClaimed also answers true when the record has no marker to apply.
    if (corpse == nullptr || isClaimed(corpse)) return;
    GVModifierFactory::getInstance()->applyModifiers(corpse, get(data, "modifier"), level,
                                                     GVModifierFactory::kSkipTargetRules,
                                                     GVModifierFactory::kNoArmy, nullptr);
}

void GVSkillUnitAnimationNecromancer::execAction() {
    // The records move to a local list, so removing the corpses below does not work on the skill's
    // own list.
    GVRetainedList<GVTarget> found = std::move(targets);
    // A search for a single corpse keeps it as the skill's one target.
    if (found.empty() && getTarget() != nullptr) {
        // The order matters: the list takes hold of the record before setTarget lets go of it.
        found.push_back(getTarget());
        setTarget(nullptr);
    }
    for (GVTarget* record : found) raiseCorpse(record);
    found.clear();

    const Value& decal = get(data, "decal");
    // The decal is placed whether or not a corpse was raised.
    if (skill_record::isMap(decal)) {
        melee_effects::applyColorGrading(
            melee_effects::placeDecal(melee_effects::resolve(decal, level), getSearchCentre()));
    }
}

bool GVSkillUnitAnimationNecromancer::raiseCorpse(GVTarget* record) {
    auto* corpse = record ? dynamic_cast<GVUnit*>(record->getObject()) : nullptr;
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = GVLayerEntities::current();
    if (corpse == nullptr || self == nullptr || layer == nullptr) return false;
    // Gone or out of the walk since the search.
    if (!corpse->isWalkingAndBlocking() || !isFreshCorpse(corpse)) return false;
    const Value& spawnValue = get(data, "spawn");
    const ValueMap spawn = skill_record::isMap(spawnValue) ? spawnValue.asValueMap() : ValueMap{};
    const gvDataPath place = corpse->getPathPosition(false, 0);
    if (boolOr(spawn, "is_unit", false)) {
        // The unit gets the corpse's path, lane and node to walk on, but the spot where the body
        // died as its point.
        const Vec2 at = corpse->getDeathPosition();
        GVUnit* raised = layer->spawnUnit(
            get(spawn, "type").asString(), packPathAndLane(place.path, place.subpath), place.node,
            self->getArmyType(), skill_record::intOr(spawn, "walk_direction", 0), true, 0, at.x,
            at.y, boolOr(spawn, "without_gold", true), "spawn");
        // The same key, true by default, goes into the spawn call and is applied again here, so a
        // raised unit keeps its gold only where the record says false.
        if (raised != nullptr && boolOr(spawn, "without_gold", true)) raised->clearGold();
    } else if (place.isValid()) {
        // An object needs a valid path node to stand on. Without one nothing is placed, and the
        // corpse is still used up.
        melee_effects::place(melee_effects::resolve(spawnValue, level),
                             scene->getPathNodePosition(place.path, place.subpath, place.node));
    }
    // Last, because the path place and the death position above are read from the corpse.
    corpse->remove(false);
    return true;
}

// --- Unit swap ---

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitAnimationSwapUnit)

bool GVSkillUnitAnimationSwapUnit::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    minUnits = skill_record::intOr(data, "min_units", 1);
    maxUnits = skill_record::intOr(data, "max_units", 1);
    return true;
}

int GVSkillUnitAnimationSwapUnit::targetSide() const {
    GVGameObject* self = getOwner();
    return GVLayerEntities::getTargetArmy(self ? self->getArmyType() : 0, targetArmy);
}

bool GVSkillUnitAnimationSwapUnit::canStart() {
    GVLayerEntities* layer = GVLayerEntities::current();
    if (!GVSkillUnitAnimation::canStart() || layer == nullptr) return false;
    // The count goes through isValidTarget, so only units of the right name within range matter:
    // with "min_units" 3 and two such units near, the cast does not start.
    return layer->hasAtLeastUnits(targetSide(), minUnits,
                                  [this](GVUnit* unit) { return isValidTarget(unit); }, false);
}

bool GVSkillUnitAnimationSwapUnit::isValidTarget(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (!GVSkill::isValidTarget(unit) || self == nullptr) return false;
    if (unit->getName() != get(data, "unit_to_swap").asString()) return false;
    return GVUtils::isInsideRange(self->getPosition(), unit->getPosition(), 0.0f,
                                  static_cast<float>(skill_record::intOr(data, "range", 0)),
                                  Vec2());
}

void GVSkillUnitAnimationSwapUnit::execAction() {
    GVLayerEntities* layer = GVLayerEntities::current();
    if (layer == nullptr) return;
    // The callback does the swap and its answer tells the count whether to include the unit, so
    // one that swapIfValid turns down does not use up a place of maxUnits.
    layer->countUnits(targetSide(), maxUnits, [this](GVUnit* unit) { return swapIfValid(unit); },
                      nullptr, false);
}

int GVSkillUnitAnimationSwapUnit::carriedHealth(int health, int maximum, int newMaximum) {
    // There is no share to work out from a maximum of 0 or less; the new unit gets full health and
    // the division by zero is avoided.
    if (maximum <= 0) return newMaximum;
    // 45 of 60 is a share of 0.75, which makes 67.5 of 90 and is rounded up to 68. Rounding up
    // also keeps a weak unit alive: 1 of 1000 carried to a maximum of 50 is 0.05 and becomes 1.
    return engine::truncateSaturating<int>(std::ceil(static_cast<float>(health) / static_cast<float>(maximum) *
                                      static_cast<float>(newMaximum)));
}

bool GVSkillUnitAnimationSwapUnit::swapIfValid(GVUnit* unit) {
    GVStage* scene = GVStage::current();
    GVGameObject* self = getOwner();
    if (scene == nullptr || self == nullptr || !isValidTarget(unit)) return false;
    // The effects appear at a position taken from the caster, not from the swapped unit, and once
    // for each swap, since this method runs per unit.
    const Vec2 at = self->getTargetPosition();
    const Value& fx = get(data, "fx");
    // A lone value becomes a list of one, so the loop below serves both forms.
    const engine::ValueVector effects =
        skill_record::isList(fx) ? fx.asValueVector() : engine::ValueVector{fx};
    for (const Value& effect : effects) {
        if (effect.getType() == Value::Type::STRING) {
            scene->createTopObject(effect.asString(), at.x, at.y);
        } else {
            melee_effects::spawnFromValue(effect, level, false, at);
        }
    }
    // Held until the end: the old unit's health is still read after transformInto, and the unit is
    // removed only after that.
    unit->retain();
    GVUnit* next = unit->transformInto(get(data, "new_unit").asString(), nullptr, true,
                                       boolOr(data, "keep_unit_gold", false));
    if (next != nullptr) {
        scene->addUnitToLayer(next, nullptr);
        next->setHealth(carriedHealth(unit->getHealth(), unit->getMaxHealth(),
                                      next->getMaxHealth()));
    }
    unit->remove(false);
    unit->release();
    return true;
}
