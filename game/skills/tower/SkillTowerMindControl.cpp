/*
 * Takes enemies over for a tower and keeps count of those it holds. isValidTarget refuses units
 * while the limit is reached, start fires the burst, and receiveProyectil does the takeover and
 * stores a weak handle in controlledUnits. That list is the shared state: onUnitGone shortens it
 * on events, getControlledCount drops handles that read null, and isValidTarget compares its size
 * with "max_units". A place is taken at the takeover, not when the burst is fired.
 */
#include "game/skills/tower/SkillTowerMindControl.h"

#include <algorithm>

#include "engine/base/EventCustom.h"
#include "game/bullets/GVBullet.h"
#include "game/bullets/GVBulletFactory.h"
#include "game/core/GVStage.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/tower/ModifierWithItems.h"
#include "game/towers/GVTower.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

namespace {

// The burst: the first shot at once, four more this far apart.
constexpr int kFollowUpShots = 4;
// Multiplied by the shot number, so the follow-ups leave about 0.066, 0.132, 0.198 and 0.264 s
// after the first shot.
constexpr float kShotSpacing = 0.066f;
constexpr float kShotRise = 20.0f;

}  // namespace

VELMORA_DEFINE_SKILL_CREATE(SkillTowerMindControl)

bool SkillTowerMindControl::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    // One handler serves both events, because dying and being eaten free the place in the same
    // way.
    const auto gone = [this](engine::EventCustom* event) { onUnitGone(event); };
    listeners.listen(ownerObject, "gv_event_unit_death", gone);
    listeners.listen(ownerObject, "twister_eat", gone);
    return true;
}

void SkillTowerMindControl::onUnitGone(engine::EventCustom* event) {
    // The cast is unchecked: both events must carry the lost GVUnit as their user data. A unit
    // that is not held finds no entry and changes nothing, so a second event for the same unit
    // does no harm.
    auto* unit = static_cast<GVUnit*>(event->getUserData());
    const auto it = std::find_if(controlledUnits.begin(), controlledUnits.end(),
                                 [unit](const GVWeak<GVUnit>& held) { return held.get() == unit; });
    if (it != controlledUnits.end()) controlledUnits.erase(it);
}

int SkillTowerMindControl::getControlledCount() {
    // A held unit that left play without an event (removed, transformed)
    // reads null: its place is free again.
    std::erase_if(controlledUnits, [](const GVWeak<GVUnit>& held) { return held.get() == nullptr; });
    return static_cast<int>(controlledUnits.size());
}

void SkillTowerMindControl::applyCustomStats() {
    applyStatsData(ValueMap{});
    const ValueMap custom = getCustomData();
    if (has(data, "stats_data") && has(custom, "amount")) {
        // Written after the empty override's stats, so the custom amount is the value that stands.
        // It becomes the limit isValidTarget compares with; a record without "stats_data" ignores
        // it.
        const Value amount(intOr(custom, "amount", 0));
        baseData["max_units"] = amount;
        assignDataValue("max_units", amount);
    }
}

bool SkillTowerMindControl::canStart() { return GVSkill::canStart() && findTargets(); }

bool SkillTowerMindControl::isValidTarget(GVUnit* unit) {
    // With "max_units" 2 and two units held, 2 >= 2 refuses every further unit. A record without
    // "max_units" reads as 0 and so never accepts one. The call also purges stale handles, so the
    // count is current.
    if (getControlledCount() >= intOr(data, "max_units", 0)) return false;
    // Only a unit with a "melee" skill qualifies, since that is the one skill it keeps after the
    // takeover.
    if (!GVSkill::isValidTarget(unit) || unit->getSkillByKey("melee") == nullptr) return false;
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    return tower != nullptr && GVUtils::isInsideRange(tower->getRangeCenter(), unit->getPosition(),
                                                      0.0f, static_cast<float>(getRange()), Vec2());
}

void SkillTowerMindControl::start() {
    GVTarget* record = getTarget();
    if (record != nullptr && record->isTargetAlive() &&
        skill_record::isMap(get(data, "proyectile"))) {
        const ValueMap burst = get(data, "proyectile").asValueMap();
        ValueMap first = burst;
        // The id goes into a copy, so only the first shot carries "warn_skill"; the follow-ups use
        // the untouched burst.
        first["warn_skill"] = getId();
        shootBullet(record, first);
        GVGameObject* ownerObject = getOwner();
        // The follow-up shots hold only a handle: a unit gone by then is
        // not shot at, and a dropped shot leaves nothing behind.
        const GVWeak<GVUnit> aimed = record->getObject();
        for (int i = 1; i <= kFollowUpShots; ++i) {
            scheduleOn(ownerObject ? ownerObject->getLinkedNode() : nullptr,
                       kShotSpacing * static_cast<float>(i), [this, aimed, burst] {
                           if (GVUnit* unit = aimed.get()) {
                               shootBullet(GVTarget::createWithObject(unit), burst);
                           }
                       });
        }
    }
    // Outside the condition on purpose of order: the cooldown restarts even when the target has
    // died or the record has no "proyectile" map, and nothing was fired.
    resetCooldown();
}

void SkillTowerMindControl::shootBullet(GVTarget* record, const ValueMap& description) {
    GVGameObject* ownerObject = getOwner();
    GVStage* scene = GVStage::current();
    // Checked for each shot, because the follow-ups arrive here later, when the target may have
    // died since the burst began.
    if (record == nullptr || !record->isTargetAlive() || ownerObject == nullptr) return;
    const Vec2 from = ownerObject->getPosition() + Vec2(0.0f, kShotRise);
    GVBullet* bullet =
        GVBulletFactory::getInstance()->createBullet(description, from, record, ownerObject, level);
    if (bullet != nullptr && scene != nullptr) scene->addToTopLayer(bullet, 0);
}

void SkillTowerMindControl::receiveProyectil(GVTarget* record) {
    GVTarget* current = getTarget();
    if (record == nullptr || current == nullptr || !current->isTargetAlive()) return;
    GVUnit* unit = record->getObject();
    // Asks the base filter by name rather than this class's isValidTarget, so a unit that walked
    // out of range during the flight can still be taken over.
    if (unit == nullptr || !GVSkill::isValidTarget(unit)) return;
    auto* tower = dynamic_cast<GVTower*>(getOwner());
    if (tower == nullptr) return;

    const Value modifier = modifierWithItems(get(data, "modifier"), getCustomData());
    // The steps from here on run only after all the checks above, so a refused unit is left
    // entirely unchanged.
    unit->setStateValue("mindControlled", 1);
    GVModifierFactory::getInstance()->applyModifiers(unit, modifier, 1, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    controlledUnits.emplace_back(unit);
    disableSkillsExceptMelee(unit);
    unit->setOwnerTower(tower);
    tower->addUnit(unit);
    unit->setCanBeMoved(true);
    unit->getData()["rally_on_select"] = true;
    // The shield is taken out after disableSkillsExceptMelee has finished walking the unit's
    // skills, so the list is not altered during that loop. The unit's separate shield pointer is
    // cleared too, or it would still refer to the removed skill.
    if (GVSkill* shield = unit->getSkillByKey("shield")) {
        unit->removeSkill(shield);
        unit->setShieldSkill(nullptr);
    }
}

void SkillTowerMindControl::disableSkillsExceptMelee(GVUnit* unit) {
    for (GVSkill* skill : unit->getSkills()) {
        if (skill->getKey() == "melee") {
            unit->setAttackSkill(skill);
        } else {
            // The other skills stay in the unit's list, at level 0 and marked as dummies, rather
            // than being removed.
            skill->setLevel(0);
            skill->setDummy(true);
        }
    }
}
