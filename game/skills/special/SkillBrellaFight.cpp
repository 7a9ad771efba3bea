/*
 * Handles the skills that tie the fates of two bosses and a bat together. Two of them start from a
 * unit-death event, not from the usual choice of skill: their listeners, set up in init, compare
 * the dying unit's name and then start the cast, whose action point spawns units on the paths. The
 * start-path spawner is also the base of one of these, which reuses its action unchanged. The
 * remaining two are a cast that needs a named unit in range and modifies its own owner, and a
 * melee attack followed by a time during which the owner cannot be blocked.
 */
#include "game/skills/special/SkillBrellaFight.h"

#include <utility>

#include "engine/base/EventCustom.h"
#include "engine/base/Log.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/GVPath.h"
#include "game/level/PathAndLane.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using skill_record::floatOr;
using skill_record::get;
using skill_record::has;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillBrellaSpawnStartPaths)
VELMORA_DEFINE_SKILL_CREATE(SkillDreadfurOnBrellaDeath)
VELMORA_DEFINE_SKILL_CREATE(SkillBrellaBatStageOnBossDeath)
VELMORA_DEFINE_SKILL_CREATE(SkillBrellaBatRevive)
VELMORA_DEFINE_SKILL_CREATE(SkillDreadfurMeleeDisengage)

namespace {

constexpr const char* kUnitDeath = "gv_event_unit_death";

}  // namespace

// --- Start-path spawns ---

void SkillBrellaSpawnStartPaths::execAction() {
    GVGameObject* self = getOwner();
    const Value& spawns = get(data, "spawns");
    if (self == nullptr || !skill_record::isList(spawns)) return;
    // Each entry stands alone: a bad one is logged or passed over and the rest still spawn.
    for (const Value& item : spawns.asValueVector()) {
        if (!skill_record::isMap(item)) continue;
        const ValueMap& entry = item.asValueMap();
        const float delay = floatOr(entry, "delay", 0.0f);
        // "delay" must be written even when it is 0. "unit" is demanded only of delayed entries;
        // an immediate entry without it passes here and spawnEntry quietly does nothing.
        if (!has(entry, "path") || !has(entry, "subpath") || !has(entry, "delay") ||
            (delay > 0.0f && !has(entry, "unit"))) {
            engine::log("%s: a \"spawns\" entry lacks \"path\", \"subpath\", \"delay\" or \"unit\"",
                        getKey().c_str());
            continue;
        }
        if (delay > 0.0f) {
            // The lambda holds its own copy of the entry, so it does not depend on the record or
            // this loop once the delay has run.
            scheduleOn(self->getLinkedNode(), delay, [this, entry] { spawnEntry(entry); });
        } else {
            spawnEntry(entry);
        }
    }
}

void SkillBrellaSpawnStartPaths::spawnEntry(const ValueMap& entry) {
    GVGameObject* self = getOwner();
    GVStage* scene = GVStage::current();
    if (self == nullptr || scene == nullptr || !has(entry, "unit")) return;
    scene->spawnUnit(get(entry, "unit").asString(),
                     packPathAndLane(intOr(entry, "path", 0), intOr(entry, "subpath", 0)), 0,
                     self->getArmyType(), 0, true, 0, 0.0f, 0.0f, false, "spawn");
}

// --- On Brella's death ---

bool SkillDreadfurOnBrellaDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!SkillBrellaSpawnStartPaths::init(ownerObject, std::move(record))) return false;
    // The event's user data is cast without a type check, so whoever sends this event must pass a
    // GVUnit or null.
    listeners.listen(ownerObject, kUnitDeath, [this](engine::EventCustom* event) {
        if (auto* dying = static_cast<GVUnit*>(event->getUserData())) onUnitDeath(dying);
    });
    return true;
}

void SkillDreadfurOnBrellaDeath::onUnitDeath(GVUnit* dying) {
    GVGameObject* self = getOwner();
    if (self == nullptr || dying->getName() != "brella") return;
    // The unlock comes before the start so that it is already in effect when the skill is started
    // or queued. An owner without that skill simply goes on to the start.
    if (GVSkill* locked = self->getSkill("DESBLOQUEO_DE_SKILL")) locked->applyUnlock();
    self->startOrQueueSkill(this);
}

// --- The bat of Dreadfur's death ---

bool SkillBrellaBatStageOnBossDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkillUnitAnimation::init(ownerObject, std::move(record))) return false;
    listeners.listen(ownerObject, kUnitDeath, [this](engine::EventCustom* event) {
        if (auto* dying = static_cast<GVUnit*>(event->getUserData())) onUnitDeath(dying);
    });
    return true;
}

void SkillBrellaBatStageOnBossDeath::onUnitDeath(GVUnit* dying) {
    if (dying->getName() != "dreadfur") return;
    deadUnit = dying;
    // Taken now: the dead unit may have left the stage by the action point.
    deadPlace = dying->getPathPosition(true, 0);
    // Started directly by the death, without asking canStart.
    start();
}

void SkillBrellaBatStageOnBossDeath::execAction() {
    GVStage* scene = GVStage::current();
    GVLayerEntities* layer = scene != nullptr ? scene->getLayerEntities() : nullptr;
    if (layer != nullptr && deadPlace.isValid()) {
        const gvDataPath place = deadPlace;
        std::shared_ptr<GVPath> path = layer->getPath(place.path);
        const int count = path != nullptr ? path->getNodeCount() : 0;
        // The bat enters the given number of nodes before the place of death, then moves forward
        // past blocked nodes: death at node 40 with a distance of 10 tries 30, and if 30 and 31
        // are blocked it takes 32.
        int node = place.node - intOr(data, "spawn_node_distance", 0);
        // The search ends with the path: past its last node there is no
        // place for the bat.
        while (node < count && scene->isPathNodeBlocked(place.path, node, false)) ++node;
        // A distance larger than the node of death can leave the index below 0, which spawns no
        // bat.
        if (node >= 0 && node < count) {
            const Vec2 at = scene->getPathNodePosition(place.path, 0, node);
            scene->spawnUnit("brella_bat", packPathAndLane(place.path, 0), node, 0, 0, true, 0,
                             at.x, at.y, false, "spawn");
        }
    }
    // The owner leaves the stage whether or not a place for the bat was found.
    if (auto* self = dynamic_cast<GVUnit*>(getOwner())) self->remove(false);
}

// --- Revive near Dreadfur ---

bool SkillBrellaBatRevive::isValidTarget(GVUnit* unit) {
    // The name test limits this skill to a single kind of target, on top of the common rules and
    // the range.
    GVGameObject* self = getOwner();
    if (self == nullptr || !GVSkill::isValidTarget(unit) || unit->getName() != "dreadfur") {
        return false;
    }
    return GVUtils::isInsideRange(self->getAnchorWorldPosition(), unit->getAnchorWorldPosition(),
                                  0.0f, static_cast<float>(getRange()), Vec2::ZERO);
}

bool SkillBrellaBatRevive::canStart() {
    GVStage* scene = GVStage::current();
    if (scene == nullptr) return false;
    if (scene->getUnitsInRange(0, 1, 0, targetFilter, false, false).empty()) return false;
    return GVSkill::canStart();
}

void SkillBrellaBatRevive::execAction() {
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    // The modifier goes on the owner itself; the unit in range is only the condition for the cast.
    GVModifierFactory::getInstance()->applyModifiers(self, get(data, "modifier_on_self"), level, 0,
                                                     self->getArmyType(), self);
}

// --- Melee disengage ---

void SkillDreadfurMeleeDisengage::finish() {
    GVSkillUnitAnimationMelee::finish();
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    // The current block is released before new ones are forbidden, so the owner is free at once
    // instead of staying held by a block it already had.
    unit->releaseBlock();
    unit->setCanBeBlocked(false);
    dummy = true;
    // The timer is what ends this state. A missing "disengage_time" counts as 0 but still goes
    // through the scheduler.
    scheduleOn(unit->getLinkedNode(), floatOr(data, "disengage_time", 0.0f),
               [this] { endDisengage(); });
}

// Undoes both changes made in finish. Blocking is switched on outright, not put back to an earlier
// value, so an owner that could not be blocked before the attack can be afterwards.
void SkillDreadfurMeleeDisengage::endDisengage() {
    dummy = false;
    if (auto* unit = dynamic_cast<GVUnit*>(getOwner())) unit->setCanBeBlocked(true);
}
