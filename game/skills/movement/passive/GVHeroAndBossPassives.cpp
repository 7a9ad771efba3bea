/*
 * Steers boss speed around a companion or clone and reports when a pair of bosses has fallen. The
 * two movement skills remember the owner's speed factor at init and, at each start, write a new
 * factor built from it. Between starts they keep only a few flags, which say whether the owner
 * still has to wait. The death skill listens for unit deaths and checks what it has noted when its
 * own owner dies.
 */
#include "game/skills/movement/passive/GVHeroAndBossPassives.h"

#include <algorithm>

#include "engine/2d/ActionComposite.h"
#include "engine/2d/ActionInstantKinds.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/passive/GVCompanionSummoner.h"
#include "game/units/GVUnit.h"

using engine::ValueMap;
using skill_record::intOr;

VELMORA_DEFINE_SKILL_CREATE(SkillBrellaPassiveMovement)
VELMORA_DEFINE_SKILL_CREATE(SkillTitanychtMovementClone)
VELMORA_DEFINE_SKILL_CREATE(SkillUndergroundBossesOnDeathAchievement)

namespace {

// `from` moved `share` of the way to `to`.
float lerp(float from, float to, float share) { return from + (to - from) * share; }

}  // namespace

// --- Brella ---

bool SkillBrellaPassiveMovement::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    minimumNodes = intOr(data, "minimum_nodes_to_dreadfur", 0);
    slowDownStart = intOr(data, "speed_loss_nodes_start", 0);
    initialWait = intOr(data, "initial_nodes_distance_wait", 0);
    // The reference for later speeds. As start() writes the factor afresh from it, a factor set
    // elsewhere lasts only until the next start.
    if (ownerObject != nullptr) baseSpeedFactor = ownerObject->getSpeedFactor();
    return true;
}

void SkillBrellaPassiveMovement::start() {
    resetCooldown();
    auto* unit = dynamic_cast<GVUnit*>(getOwner());
    if (unit == nullptr) return;
    // Read before the reset below, because the recovery without a companion starts from the speed
    // the unit had until now.
    const float previous = unit->getSpeedFactor();
    unit->setSpeedFactor(baseSpeedFactor);
    GVSkill* summoningSkill = unit->getSkill("spawner_boss_brella");
    auto* summoning = dynamic_cast<GVCompanionSummoner*>(summoningSkill);
    // The boss stands still while the summoning is its active skill.
    if (summoning != nullptr && unit->getActiveSkill() == summoningSkill) {
        unit->setSpeedFactor(0.0f);
        return;
    }
    GVUnit* companion = summoning != nullptr ? summoning->getSpawnedBoss() : nullptr;
    if (companion == nullptr || companion->isDead()) {
        unit->setSpeedFactor(baseSpeedFactor * lerp(previous, baseSpeedFactor, kRecovery));
        return;
    }
    const int distance = companion->getNodeIndex() - unit->getNodeIndex();
    // The opening wait happens once per skill; a companion raised later doesn't bring it back.
    if (!started) {
        started = true;
        waiting = true;
    }
    if (waiting) {
        // With a wait of 10 nodes, leads of 4 and 9 hold the boss at 0. A lead of 10 ends the
        // wait, and the same start goes on to the slowdown.
        if (distance < initialWait) {
            unit->setSpeedFactor(0.0f);
            return;
        }
        waiting = false;
    }
    // With a minimum of 5 and a start of 15, a lead of 10 gives 5 / 10, half speed; 5 or less
    // gives 0, and 15 or more leaves the speed alone. Equal limits are left out because they would
    // divide by zero.
    if (distance < slowDownStart && slowDownStart != minimumNodes) {
        const float share = static_cast<float>(distance - minimumNodes) /
                            static_cast<float>(slowDownStart - minimumNodes);
        unit->setSpeedFactor(unit->getSpeedFactor() * std::clamp(share, 0.0f, 1.0f));
    }
}

// --- Titanycht ---

bool SkillTitanychtMovementClone::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    if (ownerObject != nullptr) baseSpeedFactor = ownerObject->getSpeedFactor();
    waitTime = skill_record::floatOr(data, "time_wait", 0.0f);
    return true;
}

void SkillTitanychtMovementClone::start() {
    resetCooldown();
    GVGameObject* self = getOwner();
    if (self == nullptr) return;
    if (waiting) {
        self->setSpeedFactor(0.0f);
        return;
    }
    const float previous = self->getSpeedFactor();
    self->setSpeedFactor(baseSpeedFactor * lerp(previous, baseSpeedFactor, SkillBrellaPassiveMovement::kRecovery));
}

void SkillTitanychtMovementClone::onNewCloneSpawned() {
    GVGameObject* self = getOwner();
    // Only raises the flag; the speed drops to 0 at the next start(). The scheduled call clears it
    // after waitTime.
    waiting = true;
    if (self != nullptr) scheduleOn(self->getLinkedNode(), waitTime, [this] { waiting = false; });
}

// --- underground bosses ---

bool SkillUndergroundBossesOnDeathAchievement::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    ownerName = ownerObject != nullptr ? ownerObject->getName() : std::string();
    listeners.listen(ownerObject, "gv_event_unit_death",
                     [this](engine::EventCustom* event) { onUnitDeath(event); });
    return true;
}

void SkillUndergroundBossesOnDeathAchievement::onUnitDeath(engine::EventCustom* event) {
    auto* dying = static_cast<GVUnit*>(event->getUserData());
    // Deaths of the owner and of units sharing its name don't count: for an owner named "brella"
    // only "dreadfur_dead" can mark the partner as gone.
    if (dying == nullptr || dying == getOwner() || dying->getName() == ownerName) return;
    if (dying->getName() == "dreadfur_dead" || dying->getName() == "brella") partnerAlive = false;
}

bool SkillUndergroundBossesOnDeathAchievement::onDeath(bool /*flag*/) {
    // The event goes out only if the partner's death was noted first, so the boss that dies second
    // reports the pair.
    if (!partnerAlive) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "quest_defeat_underground_bosses", nullptr);
    }
    return true;
}
