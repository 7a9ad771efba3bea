/*
 * Implements a skill that kills a group of units at once and two casts that change their owner's
 * idle animation. The toad's canStart() only asks whether enough units are there; execAction()
 * searches again with the same army and filter, so the units eaten are those present at that
 * moment. Both cactus skills run their base start first and then share one helper for the idle
 * change.
 */
#include "game/skills/special/SkillHouseToadAndCactus.h"

#include <string>

#include "game/level/GVLayerEntities.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/special/SpecialSkillReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitHouseToadEat)
VELMORA_DEFINE_SKILL_CREATE(SkillAerialCactusMissileReady)
VELMORA_DEFINE_SKILL_CREATE(SkillAerialCactusMissileShoot)

namespace {

// The owner's idle animation becomes the skill's "new_idle_animation"
// (empty without one).
void takeNewIdle(GVGameObject* owner, const ValueMap& data) {
    // An owner that is not a unit keeps its animation.
    auto* unit = dynamic_cast<GVUnit*>(owner);
    if (unit == nullptr) return;
    unit->setIdleAnimation(special_skill::textAt(data, "new_idle_animation"));
}

}  // namespace

// --- house toad ---

bool GVSkillUnitHouseToadEat::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    // The record was moved into the base init, so from here on it is read through `data`.
    rangeCenterOffset = special_skill::pointAt(data, "range_center_offset");
    return true;
}

bool GVSkillUnitHouseToadEat::isValidTarget(GVUnit* unit) {
    GVGameObject* self = getOwner();
    if (self == nullptr || !GVSkill::isValidTarget(unit)) return false;
    if (unit->isHero() || !unit->canBeTargeted()) return false;
    // The range is centred on the owner's target position plus the offset: at (100, 50) with an
    // offset of (30, 0), distances are measured from (130, 50).
    return GVUtils::isInsideRange(self->getTargetPosition() + rangeCenterOffset, unit->getTargetPosition(), 0.0f,
                                  static_cast<float>(intOr(data, "range", 0)), Vec2());
}

// Derived from the owner's own army and `targetArmy`; without an owner, army 0 stands in.
// canStart() and execAction() both use it, so they look at the same side.
int GVSkillUnitHouseToadEat::eatenArmy() const {
    const GVGameObject* self = getOwner();
    return GVLayerEntities::getTargetArmy(self != nullptr ? self->getArmyType() : 0, targetArmy);
}

bool GVSkillUnitHouseToadEat::canStart() {
    GVLayerEntities* layer = GVLayerEntities::current();
    if (!GVSkill::canStart() || layer == nullptr) return false;
    return layer->hasAtLeastUnits(eatenArmy(), intOr(data, "min_units", 0), targetFilter, false);
}

void GVSkillUnitHouseToadEat::execAction() {
    GVLayerEntities* layer = GVLayerEntities::current();
    if (layer == nullptr) return;
    // "min_units" is not checked again: if units left since the cast began, the remaining ones are
    // still eaten.
    const engine::Vector<GVTarget*> found =
        layer->getUnitsInRange(eatenArmy(), intOr(data, "max_units", 0), static_cast<int>(searchType),
                               targetFilter, findTargetsWithPriority, false);
    for (GVTarget* record : found) {
        GVUnit* unit = record->getObject();
        // Checked for each unit right before its kill, as an earlier kill in this loop may have
        // had effects on the others.
        if (unit != nullptr && !unit->isDead()) unit->instakill(false, true, nullptr);
    }
}

// --- aerial cactus ---

void SkillAerialCactusMissileReady::start() {
    GVSkillUnitAnimation::start();
    takeNewIdle(getOwner(), data);
}

void SkillAerialCactusMissileShoot::start() {
    GVSkillUnitAnimationRange::start();
    takeNewIdle(getOwner(), data);
}
