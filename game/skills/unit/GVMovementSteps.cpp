/*
 * Small helpers for a unit's animation, walk and ground decals. They work on the object passed in
 * and keep no state, and those that take an owner or unit to change do nothing when it is null.
 */
#include "game/skills/unit/GVMovementSteps.h"

#include "engine/2d/ActionInterval.h"
#include "game/core/GVStage.h"
#include "game/objects/GVSkillUnitMeleeEffects.h"
#include "game/skillcore/GVSkill.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVUnit.h"

namespace movement_steps {

GVUnit* unitOf(const GVSkill* skill) { return dynamic_cast<GVUnit*>(skill->getOwner()); }

void animateThen(GVGameObject* owner, const std::string& animation,
                 const std::function<void()>& call) {
    if (owner == nullptr) return;
    auto* animate = dynamic_cast<engine::FiniteTimeAction*>(
        animation.empty() ? nullptr : owner->createAnimateAction(animation));
    // Here the call has already run when animateThen returns, so a caller must have its own state
    // ready beforehand. Otherwise it follows the animation as one of the owner's actions, and
    // stopping those actions early drops it.
    if (animate == nullptr) {
        call();
        return;
    }
    owner->runAction(GVUtils::createSequenceWithCall(animate, call));
}

void resetWalkStyle(GVUnit* unit) {
    if (unit == nullptr) return;
    engine::ValueMap& record = unit->getData();
    if (skill_record::has(record, "block_walk_prefix")) unit->setWalkPrefix("");
    // The trail has to leave the unit's record before the refresh below, which would otherwise
    // still find it there.
    if (skill_record::has(record, "block_trail")) record.erase("walk_trail");
    unit->refreshWalkTrail();
}

void resumePath(GVUnit* unit) {
    if (unit != nullptr) unit->walkOnPath(25, 0, true, 50, false, false);
}

void placeDecal(const engine::Value& description, int level, GVGameObject* owner) {
    if (owner == nullptr || description.getType() != engine::Value::Type::MAP) return;
    const engine::ValueMap definition = melee_effects::resolve(description, level);
    GVGameObject* decal = melee_effects::placeDecal(definition, owner->getPosition());
    if (decal == nullptr) return;
    decal->setAnchorPoint(owner->getAnchorPoint());
    // Only a mirrored owner changes the decal's flip; otherwise it stays as created.
    if (owner->isFlippedX()) decal->setFlippedX(true);
    melee_effects::applyColorGrading(decal);
}

}  // namespace movement_steps
