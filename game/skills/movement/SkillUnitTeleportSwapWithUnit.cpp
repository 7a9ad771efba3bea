/*
 * Runs the swap in two halves that share targetDataPath. Starting writes the target's path place
 * there and sends the target off; the action moment reads it back to send the caster. Both halves
 * go through one teleport helper, which builds a GVUnitTeleport from a map in the skill record and
 * attaches it to the unit that moves. Target checks narrow the base class's choice by distance,
 * path order and path margin.
 */
#include "game/skills/movement/SkillUnitTeleportSwapWithUnit.h"

#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/objects/GVCommonObject.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/unit/GVMovementSteps.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"
#include "game/units/GVUnitTeleport.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::boolOr;
using skill_record::floatOr;
using skill_record::get;
using skill_record::intOr;

namespace {

ValueMap dataPathOf(const gvDataPath& place) {
    return ValueMap{{"path", Value(place.path)}, {"subpath", Value(place.subpath)}, {"node", Value(place.node)}};
}

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(SkillUnitTeleportSwapWithUnit)

bool SkillUnitTeleportSwapWithUnit::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    minRange = intOr(data, "min_range", 0);
    return true;
}

bool SkillUnitTeleportSwapWithUnit::canStart() {
    return GVSkillUnitAnimation::canStart() && findTargets();
}

bool SkillUnitTeleportSwapWithUnit::isValidTarget(GVUnit* unit) {
    GVUnit* caster = movement_steps::unitOf(this);
    if (caster == nullptr || !GVSkillUnitAnimation::isValidTarget(unit)) return false;
    // The distance must lie between minRange and the skill's range, measured from the caster's
    // position to the target's anchor point in the world.
    if (!GVUtils::isInsideRange(caster->getPosition(), unit->getAnchorWorldPosition(),
                                static_cast<float>(minRange), static_cast<float>(getRange()), Vec2::ZERO)) {
        return false;
    }
    // Compares node numbers only: for a caster at node 12, a target at node 11 is refused and one
    // at node 12 or 13 passes.
    if (unit->getPathPosition(true, 0).node < caster->getPathPosition(true, 0).node) return false;
    return !unit->isInPathMargin();
}

void SkillUnitTeleportSwapWithUnit::teleport(GVUnit* unit, const char* configKey, const ValueMap& place) {
    const Value& config = get(data, configKey);
    if (unit == nullptr || !skill_record::isMap(config)) {
        engine::log("unit_teleport_swap: no \"%s\"; nobody is moved", configKey);
        return;
    }
    // The place goes into a copy, so the skill's record keeps its own configuration for the next
    // cast. A "datapath" already in the record is replaced.
    ValueMap copy = config.asValueMap();
    copy["datapath"] = place;
    if (GVUnitTeleport* move = GVUnitTeleport::create(unit, copy)) unit->addChild(move);
}

void SkillUnitTeleportSwapWithUnit::createEffectAtFeet(GVUnit* caster) {
    const Value& description = get(data, "effect_self_in");
    if (!skill_record::isMap(description)) return;
    const ValueMap effect = melee_effects::resolve(description, 1);
    const Vec2 point = caster->getPosition() + caster->getFootPosition() +
                       melee_effects::pointOf(get(effect, "offset"));
    // On the layer the effect names; one that names none goes on the
    // entities layer rather than nowhere.
    GVGameObject* object = GVStage::createCommonObject(effect, point);
    if (object == nullptr) return;
    object->setAnchorPoint(caster->getAnchorPoint());
    if (!boolOr(effect, "prevent_scale", false)) {
        // The effect follows the caster's size: a size scale of 1.5 and a "scale_factor" of 0.8
        // give 1.2.
        object->setScale(caster->getSizeScale() * floatOr(effect, "scale_factor", 1.0f));
    }
}

void SkillUnitTeleportSwapWithUnit::start() {
    GVSkillUnitAnimation::start();
    GVUnit* caster = movement_steps::unitOf(this);
    GVUnit* other = target != nullptr ? target->getObject() : nullptr;
    if (caster == nullptr) return;
    if (other != nullptr) {
        // The place must be stored before the target is sent off, because execAction needs where
        // the target stood, not where it ends up.
        targetDataPath = dataPathOf(other->getPathPosition(true, 0));
        teleport(other, "teleport_config_target", dataPathOf(caster->getPathPosition(true, 0)));
    }
    createEffectAtFeet(caster);
    if (skill_record::isMap(get(data, "end_swap_sound"))) playSound(get(data, "end_swap_sound").asValueMap());
}

void SkillUnitTeleportSwapWithUnit::execAction() {
    // Empty when no start has had a target yet; the caster then stays where it is.
    if (targetDataPath.empty()) return;
    teleport(movement_steps::unitOf(this), "teleport_config_self", targetDataPath);
}
