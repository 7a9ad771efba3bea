/*
 * Small unit passives that differ in where their work is done. The idle flip, the regeneration and
 * the cooldown reset act in start, after a start check has passed. The melee modifier and the
 * melee swap act inside canStart itself, so calling that check changes the unit. The gold and
 * necromancer skills act from a listener on "gv_event_unit_death", and both pass the event through
 * acceptedDeath before they react.
 */
#include "game/skills/movement/passive/GVSimplePassiveSkills.h"

#include <limits>

#include "engine/base/EventCustom.h"
#include "game/core/GVStage.h"
#include "game/level/GVLayerEntities.h"
#include "game/level/PathAndLane.h"
#include "game/modifiers/GVModifier.h"
#include "game/modifiers/GVModifierFactory.h"
#include "game/skillcore/GVSkillCreation.h"
#include "game/skillcore/GVSkillRecordReads.h"
#include "game/skills/movement/spawning/SpawnPlacement.h"
#include "game/skills/unit/GVSkillUnitAnimationMelee.h"
#include "game/uikit/GVUtils.h"
#include "game/units/GVTarget.h"
#include "game/units/GVUnit.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using skill_record::get;
using skill_record::has;

VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveIdleFlip)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveIdleRegeneration)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveResetSkillsCooldown)
VELMORA_DEFINE_SKILL_CREATE(GVSKillUnitPassiveGoldOnDeath)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveAddModifierOnMelee)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveMeleeSkillSwapByHealth)
VELMORA_DEFINE_SKILL_CREATE(GVSkillUnitPassiveNecromancer)

namespace {

GVUnit* asUnit(GVGameObject* object) { return dynamic_cast<GVUnit*>(object); }

// Health as a fraction of the maximum, 0.25 for 30 of 120. A maximum of zero or less gives 0 and
// avoids the division.
float healthShare(const GVUnit* unit) {
    if (unit->getMaxHealth() <= 0) return 0.0f;
    return static_cast<float>(unit->getHealth()) / static_cast<float>(unit->getMaxHealth());
}

// Whether `unit` stands inside the range ellipse around `owner`'s anchor.
bool isAroundAnchor(const GVGameObject* owner, const GVUnit* unit, int range) {
    return owner != nullptr && GVUtils::isInsideRange(owner->getAnchorWorldPosition(), unit->getPosition(),
                                                      0.0f, static_cast<float>(range), Vec2());
}

// Whether a death announced with `event` is one `skill` reacts to: a unit of
// the skill's target army that its filter accepts.
GVUnit* acceptedDeath(engine::EventCustom* event, GVGameObject* owner, int targetArmyMode,
                      const std::function<bool(GVUnit*)>& filter) {
    // The user data is an untyped pointer and the cast checks nothing, so whoever announces this
    // event must pass a GVUnit.
    auto* dying = static_cast<GVUnit*>(event->getUserData());
    // The owner's own death is never accepted.
    if (dying == nullptr || owner == nullptr || dying == owner) return nullptr;
    const int army = GVLayerEntities::getTargetArmy(owner->getArmyType(), targetArmyMode);
    // A target army of 3 skips the comparison and lets units of every army through to the filter.
    if (army != 3 && army != dying->getArmyType()) return nullptr;
    return filter(dying) ? dying : nullptr;
}

}  // namespace

// --- idle flip ---

bool GVSkillUnitPassiveIdleFlip::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    resetAngleAnimation = skill_record::boolOr(data, "reset_angle_animation", false);
    doFlip = skill_record::boolOr(data, "do_flip", true);
    // The unit is handed a plain pointer to this skill, so it has to be dropped before the skill
    // is destroyed.
    if (GVUnit* unit = asUnit(ownerObject)) unit->setIdleFlipSkill(this);
    return true;
}

bool GVSkillUnitPassiveIdleFlip::canStart() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr || unit->getWalkType() == 1 || !GVSkill::canStart()) return false;
    // Idle means standing, without a melee partner, and not fighting as a unit of block type 3,
    // which is tested apart from the partner.
    const bool idle = !unit->isMoving() && unit->getPartner() == nullptr &&
                      !(unit->getBlockType() == 3 && unit->isFighting());
    if (idle) return true;
    // A unit that is ready but busy begins its wait again, so it does not flip the moment it comes
    // to rest.
    resetCooldown();
    return false;
}

void GVSkillUnitPassiveIdleFlip::start() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    if (resetAngleAnimation) {
        unit->setIdleSuffix("");
        unit->runIdleAnimation();
    }
    // A draw of 0.39 flips and one of 0.4 does not. With "do_flip" off no number is drawn. The
    // cooldown restarts whatever the outcome.
    if (doFlip && GVUtils::randomUnit() < kFlipChance) unit->setFlippedX(!unit->isFlippedX());
    resetCooldown();
}

// --- regeneration ---

bool GVSkillUnitPassiveIdleRegeneration::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    healingPoints = GVUtils::getIntForLevel(level, get(baseData, "healing_points"));
    overrideConditions = skill_record::boolOr(data, "override_conditions", false);
    // Without the key the share is 1, so any wound is enough. It is read for the level at init
    // only, while loadLevelValues refreshes just the healing points.
    minHealthShare = has(data, "min_health_to_activate")
                         ? GVUtils::getFloatForLevel(level, get(data, "min_health_to_activate"))
                         : 1.0f;
    return true;
}

void GVSkillUnitPassiveIdleRegeneration::loadLevelValues() {
    GVSkill::loadLevelValues();
    healingPoints = GVUtils::getIntForLevel(level, get(baseData, "healing_points"));
}

bool GVSkillUnitPassiveIdleRegeneration::canStart() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr || !GVSkill::canStart()) return false;
    // Full health stops the skill even when "override_conditions" is set; the override skips only
    // the tests in the block below.
    if (unit->getHealth() >= unit->getMaxHealth()) return false;
    if (!overrideConditions) {
        if (unit->wasDamagedRecently()) return false;
        const int walk = unit->getWalkType();
        // Movement holds back only walk types 0 and 3; units of other walk types may heal on the
        // move.
        if ((walk == 0 || walk == 3) && unit->isMoving()) return false;
        if (unit->getPartner() != nullptr) return false;
    }
    // The limit itself counts: with 0.5, a unit at 50 of 100 heals and one at 51 does not.
    return healthShare(unit) <= minHealthShare;
}

void GVSkillUnitPassiveIdleRegeneration::start() {
    addExperience();
    if (GVUnit* unit = asUnit(getOwner())) unit->heal(healingPoints);
    resetCooldown();
}

// --- cooldown reset ---

void GVSkillUnitPassiveResetSkillsCooldown::start() { resetSkillsOnStart(); }

// --- gold on death ---

bool GVSKillUnitPassiveGoldOnDeath::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    type = GVSkillTypeManual;
    goldReward = skill_record::intOr(data, "gold_reward", 0);
    listeners.listen(ownerObject, "gv_event_unit_death",
                     [this](engine::EventCustom* event) { onUnitDeath(event); });
    return true;
}

// Without "stats_data" the reward read in init stays. With it, the reward is read for the level,
// from the stats if they hold "gold_reward" and otherwise from the skill's own record.
void GVSKillUnitPassiveGoldOnDeath::loadLevelValues() {
    GVSkill::loadLevelValues();
    if (!has(data, "stats_data")) return;
    const Value& stats = get(data, "stats_data");
    const bool inStats = skill_record::isMap(stats) && has(stats.asValueMap(), "gold_reward");
    goldReward = GVUtils::getIntForLevel(
        level, inStats ? get(stats.asValueMap(), "gold_reward") : get(data, "gold_reward"));
}

bool GVSKillUnitPassiveGoldOnDeath::isValidTarget(GVUnit* unit) {
    return GVSkill::isValidTarget(unit) && isAroundAnchor(getOwner(), unit, getRange());
}

void GVSKillUnitPassiveGoldOnDeath::onUnitDeath(engine::EventCustom* event) {
    auto* dying = static_cast<GVUnit*>(event->getUserData());
    // Units in a polymorph form pay nothing. This comes before the gold, the effects and the
    // sound, so their death has no result here at all.
    if (dying == nullptr || dying->isPolymorphForm()) return;
    if (acceptedDeath(event, getOwner(), targetArmy, targetFilter) == nullptr) return;
    if (GVStage* scene = GVStage::current()) scene->addGold(goldReward, false);
    if (skill_record::isMap(get(data, "fx"))) {
        // A copy is taken so that the default layer is not written into the skill's data.
        ValueMap fx = get(data, "fx").asValueMap();
        if (!has(fx, "layer")) fx["layer"] = "entities";
        spawn_placement::placeEffects(getOwner(), Value(fx), level, dying->getHitPosition());
    }
    if (skill_record::isMap(get(data, "sound_action"))) {
        playSound(get(data, "sound_action").asValueMap());
    }
}

// --- modifier on melee ---

bool GVSkillUnitPassiveAddModifierOnMelee::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    applied = false;
    updateWhileDisabled = true;
    return true;
}

// Puts the modifier on and takes it off as well as answering whether to start. True means it was
// just applied, and start then only restarts the cooldown, after which a lasting fight applies it
// again.
bool GVSkillUnitPassiveAddModifierOnMelee::canStart() {
    if (!GVSkill::canStart()) return false;
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return false;
    // Only a modifier this skill has applied is ended here. Returning false leaves the cooldown
    // alone, so the next check may apply it again as soon as the unit is back in melee.
    if (applied && (unit->isStunned() || !unit->isFighting())) {
        applied = false;
        setActionTarget(nullptr);
        const Value& modifier = get(data, "modifier");
        if (skill_record::isMap(modifier)) {
            const std::string id = get(modifier.asValueMap(), "id").asString();
            // The modifier may have ended by itself, so it is looked up by id and a missing one is
            // passed over.
            if (GVModifier* worn = unit->getModifierById(id, false)) worn->customRemove();
        }
        return false;
    }
    if (!unit->isInMelee(false)) return false;
    GVModifierFactory::getInstance()->applyModifiers(unit, get(data, "modifier"), level, 0,
                                                     GVModifierFactory::kNoArmy, nullptr);
    applied = true;
    // The opponent becomes the action target while the modifier is on; the branch above clears it
    // again.
    if (GVUnit* partner = unit->getPartner()) setActionTarget(GVTarget::createWithObject(partner));
    return true;
}

void GVSkillUnitPassiveAddModifierOnMelee::start() { resetCooldown(); }

// --- melee swap by health ---

bool GVSkillUnitPassiveMeleeSkillSwapByHealth::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    limits = skill_record::isList(get(data, "life_limits")) ? get(data, "life_limits").asValueVector()
                                                            : ValueVector{};
    // The normal attack is added as a last entry with limit 1, so every share up to full health
    // finds a match. It is also the starting choice, which means "melee_normal" is taken to be the
    // attack in use at first.
    current = ValueMap{{"limit", Value(1.0f)}, {"melee_id", Value("melee_normal")}};
    limits.emplace_back(current);
    return true;
}

// The health check is the whole purpose of this call. The answer is always false, so no start
// follows.
bool GVSkillUnitPassiveMeleeSkillSwapByHealth::canStart() {
    if (GVSkill::canStart()) checkHealthLimits();
    return false;
}

std::string GVSkillUnitPassiveMeleeSkillSwapByHealth::getCurrentMeleeId() const {
    return get(current, "melee_id").asString();
}

// Picks the smallest limit that is not below the health share. With limits 0.3, 0.6 and the added
// 1, a share of 0.5 picks 0.6, 0.25 picks 0.3 and 0.8 picks 1. It works in both directions, so
// healing brings the earlier attack back.
void GVSkillUnitPassiveMeleeSkillSwapByHealth::checkHealthLimits() {
    GVUnit* unit = asUnit(getOwner());
    if (unit == nullptr) return;
    const float share = healthShare(unit);
    const ValueMap* best = nullptr;
    float bestLimit = std::numeric_limits<float>::max();
    for (const Value& entry : limits) {
        if (!skill_record::isMap(entry)) continue;
        const float limit = skill_record::floatOr(entry.asValueMap(), "limit", 0.0f);
        // The strict comparison keeps the first of two entries with equal limits, and the order of
        // the list matters only then.
        if (limit >= share && limit < bestLimit) {
            best = &entry.asValueMap();
            bestLimit = limit;
        }
    }
    // Entries are told apart by their limit, so an unchanged limit means there is nothing to swap.
    if (best == nullptr || bestLimit == skill_record::floatOr(current, "limit", 0.0f)) return;
    auto* oldSkill = dynamic_cast<GVSkillUnitAnimationMelee*>(unit->getSkill(getCurrentMeleeId()));
    auto* newSkill =
        dynamic_cast<GVSkillUnitAnimationMelee*>(unit->getSkill(get(*best, "melee_id").asString()));
    // Both skills must be found before either is touched, or the unit could lose its old attack
    // without gaining a new one. current is unchanged here, so a later check tries again.
    if (oldSkill == nullptr || newSkill == nullptr) return;
    oldSkill->setDummy(true);
    newSkill->setDummy(false);
    // The unit's active and attack skills are moved only where they point at the old melee;
    // another skill in either place is left alone.
    if (unit->getActiveSkill() == oldSkill) unit->setActiveSkill(newSkill);
    if (unit->getAttackSkill() == oldSkill) unit->setAttackSkill(newSkill);
    // Updated last, because the old skill is looked up through the id held in current.
    current = *best;
}

// --- necromancer ---

bool GVSkillUnitPassiveNecromancer::init(GVGameObject* ownerObject, ValueMap record) {
    if (!GVSkill::init(ownerObject, std::move(record))) return false;
    type = GVSkillTypeManual;
    listeners.listen(ownerObject, "gv_event_unit_death",
                     [this](engine::EventCustom* event) { onUnitDeath(event); });
    return true;
}

bool GVSkillUnitPassiveNecromancer::isValidTarget(GVUnit* unit) {
    return GVSkill::isValidTarget(unit) && isAroundAnchor(getOwner(), unit, getRange());
}

void GVSkillUnitPassiveNecromancer::onUnitDeath(engine::EventCustom* event) {
    GVGameObject* self = getOwner();
    // A missing owner also gives null here, so self needs no check of its own before it is used
    // below.
    GVUnit* dying = acceptedDeath(event, self, targetArmy, targetFilter);
    GVLayerEntities* layer = GVLayerEntities::current();
    if (dying == nullptr || layer == nullptr) return;
    // The new unit takes the dead one's path, subpath and node, so it joins the route at that
    // place, while its coordinates come from the death position.
    const gvDataPath place = dying->getPathPosition(false, 0);
    const Vec2 at = dying->getDeathPosition();
    // The raised unit belongs to the owner's army, whichever army the dead one served.
    layer->spawnUnit(get(data, "unit").asString(), packPathAndLane(place.path, place.subpath),
                     place.node, self->getArmyType(), 0, true, 0, at.x, at.y,
                     skill_record::boolOr(data, "without_gold", false), "spawn");
    // Reached only for an accepted death with a layer present; otherwise the dead unit's state is
    // left as it was.
    dying->setStateValue("canSpawnOnDeath", 0);
}
